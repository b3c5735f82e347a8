#pragma once
// Whole-file reading and atomic writing, for the stores the application keeps on disk (user
// defaults, keychain).
#include "kit/foundation/Bytes.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace kit {

// The whole content of a regular file; nullopt when it does not exist or cannot be read.
std::optional<Bytes> readFile(const std::filesystem::path& file);

// Replaces `file` with `content` atomically: the bytes go to a new temporary file in the same
// folder (created with `mode`, never wider even for a moment; the process umask may narrow it),
// which is flushed to disk and then renamed over `file`. A reader sees the old or the new content,
// never a part. Creates the folder when missing. On failure `file` is unchanged, the temporary file
// is removed and `error` (when given) says why.
bool writeFileAtomically(const std::filesystem::path& file, const Bytes& content, mode_t mode = 0600,
                         std::string* error = nullptr);

// Removes what writes of `file` cut short by a kill left behind: the temporary files that
// writeFileAtomically makes beside it (".<file name>.XXXXXX", six letters or digits), and only
// those: regular files of that name in the file's folder. Nothing else in the folder or elsewhere
// is touched. Call it when the store kept in `file` is opened, before any write of it. Returns how
// many were removed.
std::size_t removeLeftoverTemporaryFiles(const std::filesystem::path& file);

}  // namespace kit
