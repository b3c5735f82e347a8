#include "kit/foundation/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kit {
namespace {

std::string describe(const std::string& what, int err) { return what + ": " + std::strerror(err); }

}  // namespace

std::optional<Bytes> readFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return out;
}

bool writeFileAtomically(const fs::path& file, const Bytes& content, mode_t mode, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());

    // mkostemp creates the file with mode 0600 (and O_EXCL), so it is never readable by others,
    // even before the fchmod below sets the mode asked for.
    std::string name = file.filename().string();
    name.insert(0, 1, '.');
    name += ".XXXXXX";
    std::string temp = (dir / name).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(describe("cannot create a temporary file in " + dir.string(), errno));
    auto abandon = [&](const std::string& what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(describe(what, err));
    };
    if (::fchmod(fd, mode) != 0) return abandon("cannot set the mode of " + temp);
    const std::uint8_t* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + temp);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot flush " + temp);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(describe("cannot close " + temp, err));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(describe("cannot rename " + temp + " to " + file.string(), err));
    }
    // Make the rename itself durable; a failure here does not undo the write.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace kit
