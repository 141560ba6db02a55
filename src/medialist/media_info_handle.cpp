#include "media_info_handle.h"

#include <clocale>
#include <cstddef>
#include <cstring>
#include <langinfo.h>
#include <mutex>
#include <shared_mutex>
#include <string>

// The wide-character functions of the library's C interface, linked directly.
#ifndef UNICODE
#define UNICODE
#endif
#include <MediaInfoDLL/MediaInfoDLL_Static.h>

namespace {

// The library turns wide paths into bytes with the C library's character conversion. Under a
// non-UTF-8 character type (the "C" locale of a bare environment) every path with a non-ASCII
// character would fail to open, while Qt names files in UTF-8 everywhere; so make the
// character type agree with Qt once. Only LC_CTYPE changes: number and date forms stay.
void EnsureUtf8FileNames()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const char *codeset = nl_langinfo(CODESET);
        if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
            return;
        if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
            std::setlocale(LC_CTYPE, "en_US.UTF-8");
    });
}

// The "Inform" template is one setting of the whole library, not of a handle: readings on
// several threads would answer each other's templates. Setting it and asking for the text
// are one step under this lock; the costly part, opening and parsing the file, runs freely.
std::mutex &InformMutex()
{
    static std::mutex mutex;
    return mutex;
}

// At the end of every opening the library writes a human-readable form of each field it found
// ("3 min 30 s", "128 kb/s", "44.1 kHz"): about half the cost of opening a short file, and no
// cell shows one; only the full report does. That switch is also one setting of the whole
// library, read while a file is opened. So it is off from the first use on, and the report
// turns it on alone: value readings open under the shared lock, the report opens and writes its
// text under the exclusive one. A report waiting for the exclusive lock holds the turnstile, so
// new readings wait behind it and adding a thousand files can not keep the File Properties
// window waiting to the end.
struct HumanTextSwitch
{
    HumanTextSwitch() { MediaInfo_Option(nullptr, L"ReadByHuman", L"0"); }

    std::mutex turnstile;
    std::shared_mutex lock;
};

HumanTextSwitch &HumanTexts()
{
    static HumanTextSwitch humanTexts;
    return humanTexts;
}

std::wstring Wide(const QString &text)
{
    return text.toStdWString();
}

QString FromWide(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

void MediaInfoHandle::Release::operator()(void *handle) const
{
    MediaInfo_Close(handle);
    MediaInfo_Delete(handle);
}

void MediaInfoHandle::prepareLibrary()
{
    EnsureUtf8FileNames();
}

MediaInfoHandle::MediaInfoHandle()
{
    EnsureUtf8FileNames();
    handle_.reset(MediaInfo_New());
    if (handle_)
        MediaInfo_Option(handle_.get(), L"Internet", L"no");
}

MediaInfoHandle::~MediaInfoHandle() = default;

void MediaInfoHandle::open(const QString &path)
{
    if (!handle_)
        return;
    HumanTextSwitch &humanTexts = HumanTexts();
    {
        const std::lock_guard turn(humanTexts.turnstile);
    }
    const std::shared_lock shared(humanTexts.lock);
    MediaInfo_Open(handle_.get(), Wide(path).c_str());
}

QString MediaInfoHandle::inform(const QString &templateText)
{
    if (!handle_)
        return {};
    const std::wstring wide = Wide(templateText);
    const std::lock_guard lock(InformMutex());
    MediaInfo_Option(handle_.get(), L"Inform", wide.c_str());
    // Copied at once: the library reuses the buffer on the next call.
    return FromWide(MediaInfo_Inform(handle_.get(), 0));
}

QString MediaInfoHandle::readReport(const QString &path)
{
    if (!handle_)
        return {};
    HumanTextSwitch &humanTexts = HumanTexts();
    const std::lock_guard turn(humanTexts.turnstile);
    const std::unique_lock exclusive(humanTexts.lock);
    MediaInfo_Option(handle_.get(), L"ReadByHuman", L"1");
    MediaInfo_Open(handle_.get(), Wide(path).c_str());
    QString text;
    {
        const std::lock_guard lock(InformMutex());
        MediaInfo_Option(handle_.get(), L"Inform", L"");
        text = FromWide(MediaInfo_Inform(handle_.get(), 0));
    }
    MediaInfo_Option(handle_.get(), L"ReadByHuman", L"0");
    return text;
}
