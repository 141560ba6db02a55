/*
 * Routes the units of the joined time line into segments on the board. Audio and pictures each
 * have a cursor, audioSegment_ and videoSegment_, into open_; the stream that reaches a boundary
 * first opens the next segment, and the other moves into it later. A segment is closed once the
 * streams in use have left it. Audio positions are encoder input samples and include the priming
 * silence, while picture positions are frame numbers. A refusal by the board travels back through
 * every method as false, and the End unit has to come last.
 */
#include "segment_splitter.h"

#include <QCoreApplication>

#include "encoder_error.h"
#include "segment_board.h"

#include <algorithm>
#include <limits>

namespace {

// Beyond any real position, yet far enough below the type's limit that sums with it do not
// overflow.
constexpr int64_t kNever = std::numeric_limits<int64_t>::max() / 4;

// Samples of an audio unit, frames of a picture unit.
int64_t Length(const MediaUnit &unit)
{
    return unit.kind == MediaUnit::Kind::Silence ? unit.count : unit.end - unit.first;
}

// Never returns null, so slice() and addPicture() use the result unchecked.
FramePtr Reference(const AVFrame *frame)
{
    FramePtr copy = CloneFrame(frame);
    if (!copy)
        throw EncoderError(AVERROR(ENOMEM), QCoreApplication::translate("SegmentSplitter", "The join ran out of memory."));
    return copy;
}

} // namespace

SegmentSplitter::SegmentSplitter(SegmentBoard &board, const OutputFormat &format, const Rules &rules)
    : board_(board), format_(format), rules_(rules)
{
    // When this is false both boundaries are kNever and the whole join becomes one segment. The
    // tests for positive sizes also protect the divisions in the boundary methods.
    split_ = rules_.restartableAudio && rules_.audioFrameSize > 0
        && (format_.hasVideo ? rules_.keyFrameInterval > 0 : rules_.audioSegmentSamples > 0);
}

bool SegmentSplitter::add(MediaUnit &&unit)
{
    // end() empties open_, so a unit added after End would be taken for the first one.
    if (open_.empty()) {
        // The first segment, with the priming frame in front of the time line.
        if (!openSegment(0, 0))
            return false;
        audioSegment_ = videoSegment_ = open_.back();
        if (rules_.primingSamples > 0) {
            MediaUnit silence;
            silence.kind = MediaUnit::Kind::Silence;
            // Sent through addAudio() like other audio, so that audioPosition_ counts it;
            // audioBoundaryAt() adds the same amount.
            silence.count = rules_.primingSamples;
            if (!addAudio(std::move(silence)))
                return false;
        }
    }
    switch (unit.kind) {
    case MediaUnit::Kind::Samples:
        // The range always becomes the whole frame, whatever the unit came with.
        unit.first = 0;
        unit.end = unit.frame->nb_samples;
        return addAudio(std::move(unit));
    case MediaUnit::Kind::Silence:
        return addAudio(std::move(unit));
    case MediaUnit::Kind::Picture:
        return addPicture(std::move(unit));
    case MediaUnit::Kind::ItemStart:
        return itemStarts(unit);
    case MediaUnit::Kind::End:
        return end();
    }
    return true;
}

// The result is always later than the newest segment's first frame. For a file that starts at
// frame 300 and an interval of 125, a newest segment at 250 gives 300, one at 300 gives 425 and
// one at 425 gives 550.
int64_t SegmentSplitter::nextFrameBoundary() const
{
    if (!split_ || !format_.hasVideo)
        return kNever;
    const int64_t newest = open_.back()->firstFrame;
    if (newest < itemFirstFrame_)
        return itemFirstFrame_;
    return itemFirstFrame_ + ((newest - itemFirstFrame_) / rules_.keyFrameInterval + 1) * rules_.keyFrameInterval;
}

// Rounds up twice, to a sample and then to a codec frame. Frame 125 at 25 pictures a second and
// 48000 Hz is sample 240000; with 2048 priming samples and frames of 2048 that is position 242048,
// which becomes 243712, or 119 frames.
int64_t SegmentSplitter::audioBoundaryAt(int64_t frame) const
{
    if (frame >= kNever)
        return kNever;
    const int64_t samples = av_rescale_rnd(frame, int64_t(format_.sampleRate) * format_.frameRate.den,
                                           format_.frameRate.num, AV_ROUND_UP);
    const int64_t size = rules_.audioFrameSize;
    return (rules_.primingSamples + samples + size - 1) / size * size;
}

int64_t SegmentSplitter::nextAudioBoundary() const
{
    if (!split_)
        return kNever;
    if (format_.hasVideo)
        return audioBoundaryAt(nextFrameBoundary());
    // Nothing is rounded here, so audioSegmentSamples has to be a whole number of codec frames for
    // the segments to start on one.
    return open_.back()->audioStart + rules_.audioSegmentSamples;
}

Segment *SegmentSplitter::after(const Segment *segment) const
{
    const auto at = std::find(open_.begin(), open_.end(), segment);
    return at == open_.end() || at + 1 == open_.end() ? nullptr : *(at + 1);
}

void SegmentSplitter::closePassed()
{
    // A segment is complete once both streams have moved past it; the audio that later segments
    // take in front only ever goes to segments after the current audio one.
    while (!open_.empty()) {
        Segment *oldest = open_.front();
        // Without video videoSegment_ stays on the first segment, so testing it then would keep
        // every segment open.
        if (oldest == audioSegment_ || (format_.hasVideo && oldest == videoSegment_))
            break;
        board_.close(oldest);
        open_.pop_front();
    }
}

// from and to are time-line positions, while first and end are offsets in the frame. For a unit at
// 10000 whose first is 0, the range 10240 to 11024 becomes offsets 240 to 1024.
MediaUnit SegmentSplitter::slice(const MediaUnit &unit, int64_t unitStart, int64_t from, int64_t to)
{
    MediaUnit piece;
    piece.kind = unit.kind;
    if (unit.kind == MediaUnit::Kind::Silence) {
        piece.count = to - from;
    } else {
        piece.frame = Reference(unit.frame.get());
        piece.fitted = unit.fitted;
        piece.first = unit.first + (from - unitStart);
        piece.end = unit.first + (to - unitStart);
    }
    return piece;
}

void SegmentSplitter::remember(const MediaUnit &piece, int64_t start)
{
    if (!rules_.restartableAudio)
        return;
    // Keeps a piece of its own, since the caller moves the original to the board next.
    recent_.emplace_back(start, slice(piece, start, start, start + Length(piece)));
    recentSamples_ += Length(piece);
    // The oldest piece goes only if the others still cover leadSamples: with three pieces of 1024
    // and a lead of 2048 the first is dropped and two stay.
    while (!recent_.empty() && recentSamples_ - Length(recent_.front().second) >= rules_.leadSamples) {
        recentSamples_ -= Length(recent_.front().second);
        recent_.pop_front();
    }
}

bool SegmentSplitter::openSegment(int64_t firstFrame, int64_t audioStart)
{
    // Clamped at 0, so the first segment has no lead.
    const int64_t from = rules_.restartableAudio ? std::max<int64_t>(0, audioStart - rules_.leadSamples) : audioStart;
    Segment *segment = board_.open(from, audioStart, firstFrame);
    if (!segment)
        return false;
    open_.push_back(segment);
    // The audio already laid down that the segment takes in front of its own.
    for (const auto &[start, piece] : recent_) {
        // Clips each remembered piece to the lead, from up to audioStart. If a picture opened the
        // segment ahead of the audio, part or all of the lead is not laid down yet; addAudio()
        // delivers that as it comes.
        const int64_t lo = std::max(start, from);
        const int64_t hi = std::min(start + Length(piece), audioStart);
        if (lo < hi && !board_.push(segment, slice(piece, start, lo, hi)))
            return false;
    }
    return true;
}

bool SegmentSplitter::addAudio(MediaUnit &&unit)
{
    // The unit's own start, kept apart because audioPosition_ moves on while slice() still needs
    // it. A unit of 5000 samples at 240000 with a boundary at 243712 is laid down as 3712 and then
    // 1288 samples.
    const int64_t base = audioPosition_;
    const int64_t length = Length(unit);
    while (audioPosition_ < base + length) {
        // On to the segment the next sample belongs to, opening it when it is the first to get there.
        for (;;) {
            // Pictures may have opened the next segment already; a new one is opened only when the
            // cursor is on the newest.
            if (Segment *next = after(audioSegment_)) {
                if (next->audioStart > audioPosition_)
                    break;
                audioSegment_ = next;
                closePassed();
                continue;
            }
            const int64_t boundary = nextAudioBoundary();
            if (boundary > audioPosition_)
                break;
            if (!openSegment(format_.hasVideo ? nextFrameBoundary() : 0, boundary))
                return false;
            audioSegment_ = open_.back();
            closePassed();
        }
        Segment *next = after(audioSegment_);
        // Past audioPosition_ by now, thanks to the loop above, so each round lays down at least
        // one sample.
        const int64_t limit = next ? next->audioStart : nextAudioBoundary();
        const int64_t start = audioPosition_;
        const int64_t stop = std::min(base + length, limit);
        // Segments opened ahead of the audio take this in front of their own.
        for (Segment *later = next; later; later = after(later)) {
            // Several segments may be open ahead, and their leads can overlap, so the same samples
            // may go to more than one.
            const int64_t lo = std::max(start, later->audioFrom);
            const int64_t hi = std::min(stop, later->audioStart);
            if (lo < hi && !board_.push(later, slice(unit, base, lo, hi)))
                return false;
        }
        // The unit may be moved only when one piece covers all of it, and only after the leads
        // have been cut from it.
        const bool whole = start == base && stop == base + length;
        MediaUnit piece = whole ? std::move(unit) : slice(unit, base, start, stop);
        remember(piece, start);
        if (!board_.push(audioSegment_, std::move(piece)))
            return false;
        audioPosition_ = stop;
    }
    return true;
}

bool SegmentSplitter::addPicture(MediaUnit &&unit)
{
    // The same walk as in addAudio(), by frame number: a unit of frames 120 to 130 with a cut at
    // 125 becomes 120 to 125 and 125 to 130.
    int64_t first = unit.first;
    while (first < unit.end) {
        for (;;) {
            if (Segment *next = after(videoSegment_)) {
                if (next->firstFrame > first)
                    break;
                videoSegment_ = next;
                closePassed();
                continue;
            }
            const int64_t boundary = nextFrameBoundary();
            if (boundary > first)
                break;
            // The audio start is fixed now, even if the audio is far behind; its cursor enters the
            // segment on reaching that position.
            if (!openSegment(boundary, audioBoundaryAt(boundary)))
                return false;
            videoSegment_ = open_.back();
            closePassed();
        }
        Segment *next = after(videoSegment_);
        const int64_t limit = std::min(unit.end, next ? next->firstFrame : nextFrameBoundary());
        MediaUnit piece;
        piece.kind = MediaUnit::Kind::Picture;
        piece.fitted = unit.fitted;
        // Earlier pieces take a reference, and the last takes the frame itself, as nothing needs
        // the unit afterwards.
        piece.frame = limit < unit.end ? Reference(unit.frame.get()) : std::move(unit.frame);
        piece.first = first;
        piece.end = limit;
        if (!board_.push(videoSegment_, std::move(piece)))
            return false;
        first = limit;
    }
    return true;
}

bool SegmentSplitter::itemStarts(const MediaUnit &unit)
{
    // Noted on the newest open segment, whichever ones the cursors are on. No segment is opened
    // here: the new itemFirstFrame_ moves the next boundary, and the media that reaches it makes
    // the cut.
    open_.back()->itemStarts.emplace_back(unit.item, unit.position);
    if (format_.hasVideo)
        itemFirstFrame_ = unit.first;
    return true;
}

bool SegmentSplitter::end()
{
    // The audio may end in an older segment than the pictures, so the two marks can fall on
    // different segments. Both have to be set before close(), after which a worker may finish the
    // segment.
    audioSegment_->endsAudio = true;
    open_.back()->last = true;
    while (!open_.empty()) {
        board_.close(open_.front());
        open_.pop_front();
    }
    recent_.clear();
    board_.end();
    return true;
}
