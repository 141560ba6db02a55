#include "hdr_tone_mapper.h"

#include "encoder_error.h"
#include "ffmpeg_error.h"
#include "picture_scaler.h"

#include <QCoreApplication>
#include <QString>

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/pixdesc.h>
}

namespace {
// Linear light with SDR white at 100 nits (and the fitted size, when smaller), the colours into
// BT.709 while still linear, Hable's curve with the colours kept (no desaturation toward
// white), then BT.709's own transfer and matrix in limited range.
QByteArray Chain(const QString &size)
{
    return QStringLiteral("zscale=%1t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
                          "zscale=t=bt709:m=bt709:r=tv,format=yuv420p")
        .arg(size)
        .toLatin1();
}

[[noreturn]] void Fail(int result)
{
    throw FfmpegError(result, QCoreApplication::translate("HdrToneMapper", "An HDR picture cannot be converted"));
}
} // namespace

bool HdrToneMapper::IsHdr(AVColorTransferCharacteristic transfer)
{
    return transfer == AVCOL_TRC_SMPTE2084 || transfer == AVCOL_TRC_ARIB_STD_B67;
}

void HdrToneMapper::GraphDeleter::operator()(AVFilterGraph *graph) const
{
    avfilter_graph_free(&graph);
}

HdrToneMapper::HdrToneMapper(int fitWidth, int fitHeight) : fitWidth_(fitWidth), fitHeight_(fitHeight), out_(MakeFrame())
{
}

HdrToneMapper::~HdrToneMapper() = default;

void HdrToneMapper::setUp(const AVFrame *picture)
{
    graph_.reset(avfilter_graph_alloc());
    if (!graph_ || !out_)
        Fail(AVERROR(ENOMEM));
    // The filters work in floating point on every pixel, much more than decoding: they split
    // each picture over the cores, where the encoders (which run at a lower priority) yield.
    graph_->nb_threads = 0;
    const AVRational aspect = picture->sample_aspect_ratio.num > 0 ? picture->sample_aspect_ratio : AVRational{1, 1};
    const QByteArray arguments = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=1/1000000:pixel_aspect=%4/%5")
                                     .arg(picture->width)
                                     .arg(picture->height)
                                     .arg(picture->format)
                                     .arg(aspect.num)
                                     .arg(aspect.den)
                                     .toLatin1();
    int result = avfilter_graph_create_filter(&source_, avfilter_get_by_name("buffer"), "in", arguments.constData(), nullptr,
                                              graph_.get());
    if (result >= 0)
        result = avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr, graph_.get());
    if (result < 0)
        Fail(result);

    AVFilterInOut *outputs = avfilter_inout_alloc();
    AVFilterInOut *inputs = avfilter_inout_alloc();
    if (!outputs || !inputs) {
        avfilter_inout_free(&outputs);
        avfilter_inout_free(&inputs);
        Fail(AVERROR(ENOMEM));
    }
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    // Pictures of square pixels that are larger than their place in the output are brought down
    // to it (even sizes, as 4:2:0 wants); others keep their size for the output's own scaler.
    QString size;
    const bool square = aspect.num == aspect.den;
    if (fitWidth_ > 0 && fitHeight_ > 0 && square) {
        const PictureScaler::Placement fitted = PictureScaler::Fit(picture->width, picture->height, aspect, fitWidth_, fitHeight_);
        if (fitted.width < picture->width && fitted.height < picture->height)
            size = QStringLiteral("w=%1:h=%2:").arg(fitted.width).arg(fitted.height);
    }
    result = avfilter_graph_parse_ptr(graph_.get(), Chain(size).constData(), &inputs, &outputs, nullptr);
    avfilter_inout_free(&outputs);
    avfilter_inout_free(&inputs);
    if (result >= 0)
        result = avfilter_graph_config(graph_.get(), nullptr);
    if (result < 0)
        Fail(result);
    width_ = picture->width;
    height_ = picture->height;
    format_ = picture->format;
    aspect_ = picture->sample_aspect_ratio;
}

void HdrToneMapper::map(AVFrame *picture)
{
    if (!graph_ || picture->width != width_ || picture->height != height_ || picture->format != format_
        || av_cmp_q(picture->sample_aspect_ratio, aspect_) != 0)
        setUp(picture);
    // The filters see the picture's own colours (its primaries, transfer and matrix); the time
    // stamps stay the decoder's.
    const int64_t pts = picture->pts;
    const int64_t bestEffort = picture->best_effort_timestamp;
    const int64_t duration = picture->pkt_duration;
    const int keyFrame = picture->key_frame;
    int result = av_buffersrc_add_frame_flags(source_, picture, AV_BUFFERSRC_FLAG_KEEP_REF);
    if (result >= 0)
        result = av_buffersink_get_frame(sink_, out_.get());
    if (result < 0)
        Fail(result);
    av_frame_unref(picture);
    av_frame_move_ref(picture, out_.get());
    picture->pts = pts;
    picture->best_effort_timestamp = bestEffort;
    picture->pkt_duration = duration;
    picture->key_frame = keyFrame;
    picture->color_primaries = AVCOL_PRI_BT709;
    picture->color_trc = AVCOL_TRC_BT709;
    picture->colorspace = AVCOL_SPC_BT709;
    picture->color_range = AVCOL_RANGE_MPEG;
}
