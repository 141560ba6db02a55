#pragma once
#include "cover_art.h"
#include "ffmpeg_handles.h"
#include "media_tags.h"
#include "output_container.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class OutputMuxer;
class PacketSpool;

// The output file as both joins write it, whatever its container: the muxer made from the
// container table, the streams, the header's tags, the cover the items share, and one chapter
// per item put where the container keeps them (ASF markers in the header, an ID3v2 tag or Vorbis
// comments in front, chapters in the trailer) and completed in one place at the end. A join
// hands it packets stamped on the output's time line and says where each item starts.
//
// Chapters that go in front of the data need every item's start before the first packet: when
// the join knows them up front (the lossless join counts the frames), they are written with the
// header; otherwise the packets wait in a spool beside the output until finish().
//
// Every failure throws EncoderError naming the output.
class ContainerWriter
{
public:
    // outputPath: the name the user chose, for messages; writtenPath: the file io writes.
    ContainerWriter(AVIOContext *io, const QString &outputPath, const OutputContainer &container, const QString &writtenPath);
    ~ContainerWriter();
    ContainerWriter(const ContainerWriter &) = delete;
    ContainerWriter &operator=(const ContainerWriter &) = delete;

    const OutputContainer &container() const { return container_; }
    // For what a join sets itself (negative times, bit rates); nullptr once finished or let go.
    AVFormatContext *context() const;

    // A stream with those parameters, its packets stamped in timeBase (the muxer may choose
    // another once the header is written: stream()->time_base then says which).
    AVStream *addStream(const AVCodecParameters *parameters, AVRational timeBase);
    // The cover the items share, where the container keeps one (an audio output's).
    void setCover(const CoverArt &cover);
    // One chapter per item, named so; starts and lengths count in unit. estimatedSeconds: the
    // items' lengths as probed, for the ASF header's first markers.
    void setChapters(std::vector<QString> titles, AVRational unit, const std::vector<double> &estimatedSeconds = {});
    // Every item's start and the whole length, known before the data: chapters in front are
    // written with the header, without a spool.
    void setKnownStarts(std::vector<int64_t> starts, int64_t total);
    // Writes the header with the tags, or sets the packets aside until finish() when chapters
    // go in front and their starts are not known yet.
    void writeHeader(const MediaTags &tags);

    // A packet of the stream it names, stamped in the stream's time base.
    void write(AVPacket *packet);
    // A packet stamped in from (a stream's time base before the header, an encoder's).
    void write(AVPacket *packet, AVRational from);
    // Where item starts on the output's time line, in the chapters' unit.
    void markItemStart(size_t item, int64_t start);

    // Completes the chapters (each item's from its start to the next one's; items never
    // reached at the end) with the output's total length in the chapters' unit, writes what
    // waited in the spool, then the index and the final header.
    void finish(int64_t total);
    // Lets go of the output without completing it.
    void abandon();

    int64_t bytesWritten() const;

private:
    void writeHeaderNow(const MediaTags &tags);
    void addChapters();
    void addChapterComments(const std::vector<int64_t> &starts);

    QString writtenPath_;
    const OutputContainer &container_;
    std::unique_ptr<OutputMuxer> muxer_;
    AVStream *coverStream_ = nullptr;
    CoverArt cover_;
    std::vector<QString> titles_;
    std::vector<double> estimatedSeconds_;
    AVRational unit_{1, 1000};
    std::vector<int64_t> starts_; // each item's, in unit_; -1 until it starts
    bool startsKnown_ = false;
    int64_t knownTotal_ = 0;
    MediaTags tags_;
    std::unique_ptr<PacketSpool> spool_;   // the packets while the header waits for the chapters
    std::map<int, AVRational> spooledBase_; // the time base each stream's spooled packets are in
};
