#pragma once
#include <QString>
#include <memory>

// One MediaInfo reading of one file: made with the network switched off, opened on a path,
// queried with "Inform" templates, and closed and deleted when it goes out of scope. Handles may
// be used on several threads at once, each handle on one thread at a time.
class MediaInfoHandle
{
public:
    MediaInfoHandle();
    ~MediaInfoHandle();
    MediaInfoHandle(const MediaInfoHandle &) = delete;
    MediaInfoHandle &operator=(const MediaInfoHandle &) = delete;
    // The process-wide setup the first handle does (the C library's character type); called
    // on the UI thread before readings start on other threads, so it never runs beside them.
    static void prepareLibrary();

    // Reads the file's values (without the library's human-readable forms of them); a file the
    // library cannot read yields empty texts afterwards.
    void open(const QString &path);
    // The text of the template (e.g. "General;%Title%") for the opened file.
    QString inform(const QString &templateText);
    // Reads the file for the library's full text report (its default "Inform" form, with the
    // human-readable forms) and returns the report. Waits for value readings under way.
    QString readReport(const QString &path);

private:
    struct Release
    {
        void operator()(void *handle) const;
    };
    std::unique_ptr<void, Release> handle_;
};
