// The phone screen of mivo in a browser: draws the shapes the application sends, sends clicks,
// drags, typing and commands back, and asks for the next screen as soon as it has one (a long
// poll), so what changes on the phone shows here without a reload. Every text from the application
// goes into the page as text (textContent, value, title), never as markup.
'use strict';

(() => {
  const W = 375;
  const H = 667;
  const $ = (id) => document.getElementById(id);
  const frame = $('frame');
  const screen = $('screen');
  const layer = $('layer');
  const keyboard = $('keyboard');
  const command = $('command');
  const answer = $('answer');
  const statusLine = $('status');
  const asText = $('text');

  // This run's token: the printed address brings it once; the page takes it out of the address and
  // the history entry at once, and keeps it for this tab only (sessionStorage is per tab and per
  // origin, port included), so a reload keeps working and no other port or tab ever sees it.
  const token = (() => {
    const address = new URL(window.location.href);
    const given = address.searchParams.get('token');
    if (given === null) return sessionStorage.getItem('token') || '';
    sessionStorage.setItem('token', given);
    address.searchParams.delete('token');
    window.history.replaceState(window.history.state, '', address.pathname + address.search + address.hash);
    return given;
  })();
  // Every request of the page carries it.
  const authorization = { Authorization: `Bearer ${token}` };
  const withToken = (path) => `${path}${path.includes('?') ? '&' : '?'}token=${encodeURIComponent(token)}`;

  let run = null;      // the application run the page shows (a new run starts the versions again)
  let version = 0;     // the version of the screen on show
  let scale = 1;
  let editingKey = null;
  let editing = null;  // what the application says about the field being edited
  let typing = false;  // a typed text is on its way
  let retype = false;  // and the keyboard changed since it was sent

  // --- drawing ---

  const num = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
  const text = (v) => (typeof v === 'string' ? v : '');
  const color = (v) => (typeof v === 'string' && /^rgba\(\d{1,3},\d{1,3},\d{1,3},[0-9.e+-]+\)$/.test(v) ? v : null);
  const KINDS = ['box', 'text', 'image', 'switch', 'dots', 'spinner'];
  const ALIGN = ['left', 'center', 'right'];

  function fit() {
    const room = Math.min((window.innerWidth - 40) / W, (window.innerHeight - 170) / H);
    scale = Math.max(0.3, room);
    frame.style.width = `${W * scale}px`;
    frame.style.height = `${H * scale}px`;
    screen.style.transform = `scale(${scale})`;
  }

  function shapeElement(s) {
    const kind = KINDS.includes(s.k) ? s.k : 'box';
    const el = document.createElement('div');
    el.className = `shape ${kind}`;
    const [x, y, w, h] = (Array.isArray(s.f) ? s.f : []).map(num);
    el.style.left = `${x}px`;
    el.style.top = `${y}px`;
    el.style.width = `${w}px`;
    el.style.height = `${h}px`;
    el.dataset.role = text(s.r);
    if (text(s.n)) el.dataset.name = text(s.n);
    if (typeof s.o === 'number') el.style.opacity = String(num(s.o));
    const fill = color(s.bg);
    if (fill) el.style.backgroundColor = fill;
    if (s.bw) {
      el.style.borderStyle = 'solid';
      el.style.borderWidth = `${num(s.bw)}px`;
      el.style.borderColor = color(s.bc) || 'transparent';
    }
    if (s.cr) el.style.borderRadius = `${num(s.cr)}px`;
    if (Array.isArray(s.c)) {
      const [cx, cy, cw, ch] = s.c.map(num);
      el.style.clipPath = `inset(${cy - y}px ${x + w - cx - cw}px ${y + h - cy - ch}px ${cx - x}px)`;
    }
    if (Array.isArray(s.m)) {
      el.style.transformOrigin = `${-x}px ${-y}px`;
      el.style.transform = `matrix(${s.m.map(num).join(',')})`;
    }
    if (s.dis) el.classList.add('disabled');
    if (s.sel) el.classList.add('selected');

    if (kind === 'text') {
      const span = document.createElement('span');
      span.textContent = text(s.t);
      span.style.textAlign = ALIGN.includes(s.al) ? s.al : 'left';
      el.style.fontSize = `${num(s.fs)}px`;
      el.style.color = color(s.tc) || '#000';
      if (s.b) el.style.fontWeight = '600';
      const lines = num(s.ln);
      el.classList.add(lines === 1 ? 'one' : lines === 0 ? 'many' : 'some');
      if (lines > 1) span.style.webkitLineClamp = String(lines);
      el.appendChild(span);
    } else if (kind === 'image') {
      el.title = text(s.t);
      const source = text(s.src);
      if (source.startsWith('/image/')) {
        const img = document.createElement('img');
        img.alt = '';
        img.src = withToken(source);
        el.classList.add('loaded');
        el.appendChild(img);
      } else {
        el.textContent = text(s.t);
      }
    } else if (kind === 'switch') {
      if (s.on) el.classList.add('on');
      const knob = document.createElement('div');
      knob.className = 'knob';
      const side = Math.max(0, h - 4);
      knob.style.width = `${side}px`;
      knob.style.height = `${side}px`;
      knob.style.left = `${s.on ? w - side - 2 : 2}px`;
      el.appendChild(knob);
    } else if (kind === 'dots') {
      for (let i = 0; i < Math.min(num(s.np), 50); i += 1) {
        const dot = document.createElement('i');
        if (i === s.p) dot.className = 'current';
        el.appendChild(dot);
      }
    } else if (kind === 'spinner' && text(s.r).startsWith('refresh')) {
      el.classList.add('refresh');
    }
    return el;
  }

  function placeKeyboard(e) {
    editing = e;
    if (!e) {
      editingKey = null;
      if (!keyboard.hidden) {
        keyboard.hidden = true;
        keyboard.blur();
      }
      return;
    }
    const [x, y, w, h] = (Array.isArray(e.f) ? e.f : []).map(num);
    keyboard.style.left = `${x}px`;
    keyboard.style.top = `${y}px`;
    keyboard.style.width = `${w}px`;
    keyboard.style.height = `${h}px`;
    keyboard.style.fontSize = `${num(e.fs)}px`;
    keyboard.style.color = color(e.tc) || '#000';
    keyboard.style.textAlign = ALIGN.includes(e.al) ? e.al : 'left';
    keyboard.type = e.secure ? 'password' : 'text';
    keyboard.placeholder = text(e.placeholder);
    keyboard.inputMode = ['numeric', 'decimal', 'tel', 'email', 'url'].includes(e.kb) ? e.kb : 'text';
    const fresh = e.key !== editingKey;
    if (fresh) {
      editingKey = e.key;
      keyboard.value = e.secure ? '' : text(e.text);
    } else if (!typing && !retype) {
      // What the field kept of the typing (its delegate may refuse characters).
      if (!e.secure && keyboard.value !== text(e.text)) keyboard.value = text(e.text);
      const chars = [...keyboard.value];
      if (e.secure && chars.length > num(e.length)) keyboard.value = chars.slice(0, num(e.length)).join('');
    }
    keyboard.hidden = false;
    if (fresh || document.activeElement !== keyboard) keyboard.focus({ preventScroll: true });
  }

  function draw(s) {
    const e = s.editing && typeof s.editing === 'object' ? s.editing : null;
    const shapes = document.createDocumentFragment();
    for (const shape of Array.isArray(s.shapes) ? s.shapes : []) {
      if (!shape || typeof shape !== 'object' || (e && shape.ed)) continue;
      shapes.appendChild(shapeElement(shape));
    }
    layer.replaceChildren(shapes);
    placeKeyboard(e);
    asText.textContent = text(s.text);
    document.title = text(s.title) ? `mivo · ${text(s.title)}` : 'mivo';
  }

  function apply(m) {
    if (!m || typeof m.version !== 'number' || !m.screen || typeof m.screen !== 'object') return;
    if (m.run === run && m.version <= version) return;
    run = m.run;
    version = m.version;
    draw(m.screen);
    screen.dataset.version = String(version);
  }

  // --- talking to the application ---

  function say(words, failed) {
    answer.textContent = words;
    answer.classList.toggle('error', Boolean(failed));
  }

  function status(words) {
    statusLine.textContent = words;
  }

  const isFailure = (words) => words.startsWith('error: ') || words.includes('\nerror: ');

  async function post(path, body) {
    try {
      const reply = await fetch(path, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', ...authorization },
        body: JSON.stringify(body),
      });
      if (!reply.ok) {
        say(await reply.text(), true);
        return null;
      }
      const m = await reply.json();
      apply(m);
      return m;
    } catch (error) {
      status('the application does not answer');
      return null;
    }
  }

  async function act(path, body) {
    const m = await post(path, body);
    if (m && text(m.answer)) say(text(m.answer), isFailure(text(m.answer)));
    return m;
  }

  async function poll() {
    for (;;) {
      try {
        const reply = await fetch(`/screen?since=${version}`, { cache: 'no-store', headers: authorization });
        if (reply.status === 403) {
          // Not this run's token (mivo started again, or this tab never had the printed address).
          status('this page may not see the screen: open the address mivo printed, with its token');
          await new Promise((resolve) => setTimeout(resolve, 5000));
          continue;
        }
        if (!reply.ok) throw new Error(String(reply.status));
        apply(await reply.json());
        status('live');
      } catch (error) {
        status('waiting for the application…');
        await new Promise((resolve) => setTimeout(resolve, 1000));
      }
    }
  }

  // --- the mouse: a click is a tap, a drag moves what is under it ---

  function point(event) {
    const r = screen.getBoundingClientRect();
    const k = r.width / W || scale;
    return { x: (event.clientX - r.left) / k, y: (event.clientY - r.top) / k };
  }

  let down = null;
  screen.addEventListener('pointerdown', (event) => {
    if (event.target === keyboard || event.button !== 0) return;
    down = { at: point(event), id: event.pointerId };
    screen.setPointerCapture(event.pointerId);
    event.preventDefault();
  });
  screen.addEventListener('pointerup', (event) => {
    if (!down || event.pointerId !== down.id) return;
    const from = down.at;
    const to = point(event);
    down = null;
    if (Math.hypot(to.x - from.x, to.y - from.y) < 6) {
      act('/click', { x: from.x, y: from.y });
    } else {
      act('/drag', { x0: from.x, y0: from.y, x1: to.x, y1: to.y });
    }
  });
  screen.addEventListener('pointercancel', () => {
    down = null;
  });

  let wheel = null;
  screen.addEventListener('wheel', (event) => {
    event.preventDefault();
    const k = screen.getBoundingClientRect().width / W || scale;
    if (!wheel) wheel = { from: point(event), dx: 0, dy: 0, timer: 0 };
    wheel.dx += event.deltaX / k;
    wheel.dy += event.deltaY / k;
    clearTimeout(wheel.timer);
    wheel.timer = setTimeout(() => {
      const w = wheel;
      wheel = null;
      act('/drag', { x0: w.from.x, y0: w.from.y, x1: w.from.x - w.dx, y1: w.from.y - w.dy });
    }, 150);
  }, { passive: false });

  // --- the keyboard: typing goes to the field being edited ---

  async function sendTyping() {
    if (typing) {
      retype = true;
      return;
    }
    typing = true;
    retype = false;
    await act('/type', { text: keyboard.value });
    typing = false;
    if (retype) {
      sendTyping();
    } else {
      placeKeyboard(editing);
    }
  }

  keyboard.addEventListener('input', (event) => {
    if (!event.isComposing) sendTyping();
  });
  keyboard.addEventListener('compositionend', () => sendTyping());
  keyboard.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      act('/return', {});
    }
  });

  // --- the command line under the phone: the terminal's commands ---

  const history = [];
  let back = 0;
  $('commandForm').addEventListener('submit', async (event) => {
    event.preventDefault();
    const line = command.value.trim();
    if (!line) return;
    history.push(line);
    back = history.length;
    command.value = '';
    const m = await post('/command', { line });
    if (!m) return;
    const said = text(m.answer);
    say(`> ${text(m.echo) || line}${said ? `\n${said}` : ''}`, isFailure(said));
  });
  command.addEventListener('keydown', (event) => {
    if (event.key === 'ArrowUp' && back > 0) {
      back -= 1;
      command.value = history[back];
      event.preventDefault();
    } else if (event.key === 'ArrowDown' && back < history.length) {
      back += 1;
      command.value = back < history.length ? history[back] : '';
      event.preventDefault();
    }
  });

  window.addEventListener('resize', fit);
  fit();
  poll();
})();
