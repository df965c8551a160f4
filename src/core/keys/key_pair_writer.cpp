#include "keys/key_pair_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "io/atomic_file.h"
#include "keys/data_folder.h"
#include "texts/key_messages.h"
#include "texts/user_error.h"

namespace quillmark {
namespace {

constexpr int kLongestBackupNumber = 999;

[[noreturn]] void throwError(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

bool isPresent(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// A second name for the file's present content: a hard link, or a copy where the file system
// has none. Fails when to exists.
void keepUnder(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) return;
    if (errno == EEXIST) throwError(errno, "Cannot keep " + from.string() + " as " + to.string());
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) throwError(errno, "Cannot read " + from.string());
    const UniqueFd source = openForReading(from);
    AtomicFileWriter copy(to);
    copy.setPermissions(info.st_mode & 07777);
    copy.copyFrom(source.get(), 0);
    copy.prepare();
    if (::link(copy.temporaryPath().c_str(), to.c_str()) != 0) {
        throwError(errno, "Cannot keep " + from.string() + " as " + to.string());
    }
}

// The first suffix ".bak", ".bak2", ... free for both files.
std::string freeBackupSuffix(const KeyFiles& files) {
    for (int number = 1; number <= kLongestBackupNumber; ++number) {
        const std::string suffix = number == 1 ? ".bak" : ".bak" + std::to_string(number);
        if (!isPresent(withSuffix(files.secretKey, suffix)) &&
            !isPresent(withSuffix(files.publicKey, suffix))) {
            return suffix;
        }
    }
    throwError(EEXIST, "No free backup name beside " + files.secretKey.string());
}

// Names made during the change; removed unless released.
class MadeNames {
public:
    MadeNames() = default;
    MadeNames(const MadeNames&) = delete;
    MadeNames& operator=(const MadeNames&) = delete;
    ~MadeNames() {
        for (const auto& path : paths_) ::unlink(path.c_str());
    }
    void add(std::filesystem::path path) { paths_.push_back(std::move(path)); }
    std::vector<std::filesystem::path> release() { return std::move(paths_); }

private:
    std::vector<std::filesystem::path> paths_;
};

void makePersonalFolder(const KeyFiles& files) {
    std::filesystem::create_directories(files.folder);
    if (::mkdir(files.personalKeys.c_str(), 0700) != 0 && errno != EEXIST) {
        throwError(errno, "Cannot create " + files.personalKeys.string());
    }
}

std::vector<std::filesystem::path> writePair(const KeyFiles& files, std::string_view secretKeyFile,
                                             std::string_view publicKeyFile, bool keepOld) {
    makePersonalFolder(files);
    AtomicFileWriter secret(files.secretKey);
    secret.setPermissions(0600);
    secret.write(secretKeyFile);
    AtomicFileWriter pub(files.publicKey);
    pub.write(publicKeyFile);
    secret.prepare();
    pub.prepare();

    MadeNames backups;
    if (keepOld) {
        const std::string suffix = freeBackupSuffix(files);
        for (const auto& file : {files.secretKey, files.publicKey}) {
            if (!isPresent(file)) continue;
            keepUnder(file, withSuffix(file, suffix));
            backups.add(withSuffix(file, suffix));
        }
    }
    // The old Key.skey under a second name, to put back when Key.pkey cannot be replaced.
    MadeNames rollback;
    std::optional<std::filesystem::path> oldSecret;
    if (isPresent(files.secretKey)) {
        oldSecret = secret.temporaryPath();
        oldSecret->replace_filename(".~Key.skey.previous." + std::to_string(::getpid()));
        ::unlink(oldSecret->c_str());
        keepUnder(files.secretKey, *oldSecret);
        rollback.add(*oldSecret);
    }

    secret.commit();
    try {
        pub.commit();
    } catch (...) {
        const bool undone = oldSecret ? ::rename(oldSecret->c_str(), files.secretKey.c_str()) == 0
                                      : ::unlink(files.secretKey.c_str()) == 0;
        if (!undone) {
            throwError(errno, "Cannot put back " + files.secretKey.string() +
                                  " after failing to replace " + files.publicKey.string());
        }
        throw;
    }
    return backups.release();
}

}  // namespace

std::vector<std::filesystem::path> writeKeyPair(const KeyFiles& files,
                                                std::string_view secretKeyFile,
                                                std::string_view publicKeyFile, bool keepOld) {
    try {
        return writePair(files, secretKeyFile, publicKeyFile, keepOld);
    } catch (const std::exception& error) {
        throw UserError(texts::keyPairNotWritten, error.what());
    }
}

}  // namespace quillmark
