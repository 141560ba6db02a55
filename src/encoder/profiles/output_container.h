#pragma once
#include "list_type.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Every container the engine writes, and what each one asks of the writers: the one place that
// knows them by name. Everything else asks the table ("where do its chapters go?") instead of
// comparing container names.
struct OutputContainer
{
    // Where a container keeps its chapters, and so when they must be known.
    enum class Chapters {
        Markers,  // ASF markers in the header, which the trailer rewrites in the same size
        Tag,      // ID3v2 CHAP frames in the tag in front, before the first frame
        Comments, // Vorbis comments in front (CHAPTER001=...), before the first frame
        Trailer,  // written at the end, where their times are known (MP4, Matroska)
    };
    // Whose clock the packets' time stamps run on.
    enum class Clock {
        Milliseconds, // one clock for every stream, placed by the writer (ASF)
        Frames,       // none kept: time is the frames one after the other (MP3, FLAC)
        Tracks,       // each track keeps its own clock and its packets' stamps (MP4, Matroska, Ogg)
    };
    // How a file says what the player leaves out: the encoder's delay in front, the padding at
    // the end.
    enum class Trims {
        None,       // nothing to trim (ASF, FLAC)
        Header,     // the MP3 gapless header: one delay and one padding for the whole file
        EditList,   // the MP4 edit list: one edit per track, the whole file's start and end
        PerBlock,   // Matroska's codec delay and each block's DiscardPadding
        PreSkip,    // Ogg: the stream's pre-skip and the last page's granule
    };

    QString id;             // FFmpeg's muxer: "asf", "mp3", "ipod", ...
    QStringList extensions; // its output's extension first, then others that name the same kind
    Chapters chapters = Chapters::Trailer;
    Clock clock = Clock::Tracks;
    Trims trims = Trims::None;
    bool covers = false;       // keeps a cover picture (ID3v2 APIC, the covr atom, a FLAC picture block)
    bool indexInFront = false; // its index is moved to the front once written, for playing while loading
    bool presentationTimesOnly = false; // keeps no decoding times: the writer works the order out again
    QString displayName;       // "MP4", as messages name it

    bool isAsf() const { return clock == Clock::Milliseconds; }
    // Chapters that must be known before the first packet, so the header waits for them.
    bool chaptersInFront() const { return chapters == Chapters::Tag || chapters == Chapters::Comments; }
    // The extension an output written into it gets: the list type's for ASF (.wma, .wmv).
    QString extension(ListType type) const;
    // Whether a name's extension says this kind of file ("m4b" for an .m4a, "asf" for a .wma).
    bool accepts(const QString &extension, ListType type) const;

    // The table, and one entry of it by muxer name; an unknown name is ASF's, the
    // program's first container (so a profile file from elsewhere never leads nowhere).
    static const std::vector<OutputContainer> &All();
    static const OutputContainer &Of(QStringView id);
    static const OutputContainer &Asf() { return Of(u"asf"); }
    // Whether the name is in the table.
    static bool Known(QStringView id);
};
