/*
 * Reads whole regular files, and replaces a file by writing a private temporary file beside it and
 * renaming that over the target. It also sweeps away temporary files that a killed write left
 * behind. writeFileAtomically and removeLeftoverTemporaryFiles build the temporary name from the
 * same temporaryPrefix and kTemporaryMark, so the sweep recognises the names that mkostemp
 * created. Failures of system calls are reported by return value.
 */
#include "kit/foundation/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kit {
namespace {

// Formats an error as "<what>: <system message for err>". Callers pass a saved errno because later
// calls may overwrite it.
std::string describe(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// The temporary files of `file`: ".<name>." followed by the six characters mkostemp fills in.
constexpr std::string_view kTemporaryMark = "XXXXXX";

// For "/data/keychain.plist" this gives ".keychain.plist.", so each temporary is a hidden dot file
// named after its target.
std::string temporaryPrefix(const fs::path& file) { return "." + file.filename().string() + "."; }

bool isTemporaryName(const std::string& name, const std::string& prefix) {
    // The length must be exactly the prefix plus six. So ".keychain.plist.a1B2c3" matches, while
    // ".keychain.plist.a1B2c" and any longer name do not.
    if (name.size() != prefix.size() + kTemporaryMark.size() || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::optional<Bytes> readFile(const fs::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st{};
    // Directories, pipes and devices are refused, so only the content of a regular file is
    // returned.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Bytes out;
    // The size is only a capacity hint. The loop reads until end of file, so a file that grows or
    // shrinks meanwhile is still read to its actual end.
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // An interrupted read is retried; any other error discards what was read.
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
    // A bare name such as "keychain.plist" has no parent, so the temporary file goes in the
    // current directory.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());

    // mkostemp creates the file with mode 0600 (and O_EXCL), so it is never readable by others,
    // even before the fchmod below sets the mode asked for.
    std::string temp = (dir / (temporaryPrefix(file) + std::string(kTemporaryMark))).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail(describe("cannot create a temporary file in " + dir.string(), errno));
    // Saves errno before close and unlink can overwrite it. Removing the temporary file means a
    // failed write leaves the target and the folder as they were.
    auto abandon = [&](const std::string& what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return fail(describe(what, err));
    };
    if (::fchmod(fd, mode) != 0) return abandon("cannot set the mode of " + temp);
    const std::uint8_t* p = content.data();
    std::size_t left = content.size();
    // write may accept fewer bytes than asked, so the pointer and count advance until every byte
    // is written.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + temp);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must reach disk before the rename; otherwise a crash could leave the target name on
    // incomplete content.
    if (::fsync(fd) != 0) return abandon("cannot flush " + temp);
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return fail(describe("cannot close " + temp, err));
    }
    // rename within one folder replaces the target in a single step, which is why the temporary
    // file is made in the target's own folder.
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

std::size_t removeLeftoverTemporaryFiles(const fs::path& file) {
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = temporaryPrefix(file);
    std::size_t removed = 0;
    std::error_code ec;
    // A missing or unreadable folder sets ec and ends the loop, so the result is 0 rather than an
    // error.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryName(it->path().filename().string(), prefix)) continue;
        std::error_code kind;
        if (it->symlink_status(kind).type() != fs::file_type::regular) continue;  // a link or a folder stays
        // Only successful unlinks are counted; a file that vanished first is skipped.
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace kit
