#pragma once
#include "ffmpeg_handles.h"
#include "profile_settings.h"

// The profile's encoders, opened the same way wherever one is needed: once for the output's
// header, and afresh for every piece of the time line a worker encodes. Throws EncoderError.
CodecContextPtr OpenAudioEncoder(const ProfileSettings &settings, bool globalHeader);
CodecContextPtr OpenVideoEncoder(const ProfileSettings &settings, bool globalHeader);

// The samples an audio encoder takes per frame.
int AudioFrameSize(const AVCodecContext *encoder);

// Whether the codec's frames are rebuilt from two packets (the WMA codecs).
//
// The WMA encoders (wmav1, wmav2) transform each frame of N samples together with the frame
// before it, a window over 2N samples; the decoder adds the second half of one packet's window
// to the first half of the next. Decoding packet k therefore completes frame k-1, and a frame is
// whole only once the packet after it has been decoded. FFmpeg's decoder drops its first two
// frames of output (the empty frame before the first packet, and the first frame, which stands
// for the encoder's delay), and at the end of the stream hands out the frame it was still
// building: only its first half-window, so the last 20 to 40 ms fade out.
//
// So one frame of silence goes in front (the second frame the decoder drops), the last frame is
// completed with silence, and one more frame of silence goes behind it: the frame with the last
// samples is rebuilt whole, and the half-built frame at the end is silence. The decoder then
// gives back exactly every sample that went in, the completing silence and one frame of silence.
//
// The same overlap is all these encoders keep from one frame to the next (no bit reservoir, the
// gain is chosen per frame), so an encoder started one frame early, with that frame's packet
// dropped, writes exactly the packets of an encoder that ran through from the start.
bool IsOverlapCodec(AVCodecID codec);

// Pictures from one key frame to the next: five seconds of them, fewer for large pictures (down
// to one second), so that a segment of the time line, which the decoding must lay down ahead of
// the encoders for them to work side by side, stays within a bounded amount of memory.
int KeyFrameInterval(AVRational frameRate, int width, int height);
// Bytes of one picture as the encoders take it (4:2:0).
int64_t PictureBytes(int width, int height);
