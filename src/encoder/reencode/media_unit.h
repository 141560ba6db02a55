#pragma once
#include "ffmpeg_handles.h"

#include <cstdint>

// The bytes a frame's buffers hold.
inline int64_t FrameBytes(const AVFrame *frame)
{
    int64_t bytes = 0;
    for (AVBufferRef *buffer : frame->buf)
        if (buffer)
            bytes += buffer->size;
    return bytes;
}

// What the decoding side hands to the encoding side, placed on the output's time line: audio in
// the output's format, pictures as decoded (the encoding side fits them into the output size, so
// that this work is shared out among the encoders, not left to the one decoding thread).
struct MediaUnit
{
    enum class Kind {
        Samples,   // frame: audio in the output format, following the samples before it
        Silence,   // count samples of silence
        Picture,   // frame: a picture, shown for output frames [first, end); of the output size
                   // and format when fitted, else as the file has it
        ItemStart, // the file number item begins at sample position (audio) / frame first
        End,       // nothing follows
    };
    Kind kind = Kind::End;
    FramePtr frame;
    int64_t count = 0;
    int64_t first = 0;
    int64_t end = 0;
    int item = 0;
    int64_t position = 0;
    bool fitted = false; // a picture already of the output size and format

    // A rough size in bytes, so a queue can bound its memory.
    int64_t weight() const { return (frame ? FrameBytes(frame.get()) : 0) + 64; }
};
