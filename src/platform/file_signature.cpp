/*
 * Turns stat data into a file signature, marks it when the file changed very recently, and
 * compares signatures field by field; a path that cannot be examined gives the default,
 * non-existing signature.
 */
#include "file_signature.h"

#include <QFile>
#include <cstdlib>
#include <ctime>

namespace {

// How long after its last change a file's times may still fail to tell a later change.
constexpr std::time_t kSettleSeconds = 3;

} // namespace

FileSignature FileSignature::Of(const struct stat &st)
{
    FileSignature signature{true, st.st_dev, st.st_ino, st.st_mode, st.st_size, st.st_mtim, st.st_ctim};
    const std::time_t now = std::time(nullptr);
    // Differences of 0 to 2 seconds count as recent; the absolute value also covers file times
    // slightly ahead of the clock.
    signature.recent = std::abs(now - st.st_mtim.tv_sec) < kSettleSeconds || std::abs(now - st.st_ctim.tv_sec) < kSettleSeconds;
    return signature;
}

FileSignature FileSignature::Of(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return Of(st);
}

bool FileSignature::operator==(const FileSignature &o) const
{
    // The recent flag is left out: it depends on when the signature was taken, so an unchanged
    // file could otherwise compare unequal later.
    return exists == o.exists && device == o.device && inode == o.inode && mode == o.mode && size == o.size
        && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
        && changed.tv_nsec == o.changed.tv_nsec;
}
