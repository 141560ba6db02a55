/*
 * Turns profile settings into .prx XML and puts it on disk. The whole text is built in memory
 * first, the audio stream before an optional video stream, and only then handed over for writing.
 * Both kinds of stream begin with one shared step that leaves two elements open; the code for each
 * kind adds its own format details and closes them again. The XML writer passed along keeps the
 * position in the document, so the calls must run in the order in which the elements are to
 * appear.
 */
#include "prx_file_writer.h"

#include <QCoreApplication>

#include "atomic_file.h"
#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "prx_format.h"
#include "write_target.h"

#include <QXmlStreamWriter>

namespace {

// The WMA encoders' frame length in samples for a sample rate (sets the block size).
int WmaFrameLength(int sampleRate)
{
    // Both limits are inclusive: 16000 Hz gives 512 samples and 22050 Hz gives 1024, while 44100
    // Hz falls through to 2048.
    if (sampleRate <= 16000)
        return 512;
    if (sampleRate <= 22050)
        return 1024;
    return 2048;
}

// What a stream's <streamconfig> and <wmmediatype> say; the rest of both is the same for every
// stream.
struct StreamHead
{
    // Held without braces, which StartStream adds; subtype already carries its own. The callers
    // fill this struct by position, so a change in the order of the fields must be made there too.
    QString majorType;
    int number = 0;
    QString name;
    QString inputName;
    int bitRate = 0;
    QString decoderComplexity;
    QString subtype;
    // Decides two flags of <wmmediatype>: btemporalcompression is written as its opposite.
    bool fixedSizeSamples = false;
    // The block size in bytes for audio, and 0 for video, whose samples differ in size.
    int sampleSize = 0;
};

// Opens <streamconfig> (with <videomediaprops> for a video stream when given) and its
// <wmmediatype>; the caller writes the format and closes both.
void StartStream(QXmlStreamWriter &xml, const StreamHead &head, bool videoProps = false)
{
    // Attributes belong to the element started last and must be written before anything else
    // follows it, so those of streamconfig all come before videomediaprops.
    xml.writeStartElement(QStringLiteral("streamconfig"));
    xml.writeAttribute(QStringLiteral("majortype"), QLatin1Char('{') + head.majorType + QLatin1Char('}'));
    xml.writeAttribute(QStringLiteral("streamnumber"), QString::number(head.number));
    xml.writeAttribute(QStringLiteral("streamname"), head.name);
    xml.writeAttribute(QStringLiteral("inputname"), head.inputName);
    xml.writeAttribute(QStringLiteral("bitrate"), QString::number(head.bitRate));
    xml.writeAttribute(QStringLiteral("bufferwindow"), QStringLiteral("-1"));
    xml.writeAttribute(QStringLiteral("reliabletransport"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("decodercomplexity"), head.decoderComplexity);
    xml.writeAttribute(QStringLiteral("rfc1766langid"), QStringLiteral("en-us"));
    if (videoProps) {
        // An empty element needs no closing call, so the wmmediatype that follows is its neighbour
        // inside streamconfig, not its child.
        xml.writeEmptyElement(QStringLiteral("videomediaprops"));
        xml.writeAttribute(QStringLiteral("maxkeyframespacing"), QStringLiteral("50000000"));
        xml.writeAttribute(QStringLiteral("quality"), QStringLiteral("75"));
    }
    xml.writeStartElement(QStringLiteral("wmmediatype"));
    xml.writeAttribute(QStringLiteral("subtype"), head.subtype);
    // Audio comes in fixed-size blocks; video pictures depend on earlier ones.
    xml.writeAttribute(QStringLiteral("bfixedsizesamples"), head.fixedSizeSamples ? QStringLiteral("1") : QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("btemporalcompression"), head.fixedSizeSamples ? QStringLiteral("0") : QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("lsamplesize"), QString::number(head.sampleSize));
}

// Writes the audio as stream 1. The bit rate goes into streamconfig in bits and into waveformatex
// in bytes.
void WriteAudioStream(QXmlStreamWriter &xml, const ProfileSettings &s)
{
    const int formatTag = FormatTagForAudioCodec(s.audioCodec);
    // The bytes one encoded frame takes: 128000 bit/s at 44100 Hz gives 128000 * 2048 / 352800 =
    // 743, rounded down. The product is formed in 64 bits because it passes the range of int from
    // 1048576 bit/s on. A sample rate of 0 would divide by zero, so it gives a block size of 0.
    const int blockAlign = s.sampleRate > 0
                               ? int(qint64(s.audioBitRate) * WmaFrameLength(s.sampleRate) / (qint64(s.sampleRate) * 8))
                               : 0;
    StartStream(xml, {PrxAudioMajorType, 1, QStringLiteral("Audio Stream"), QStringLiteral("Audio409"), s.audioBitRate,
                      QString(), AudioSubtype(formatTag), true, blockAlign});
    xml.writeEmptyElement(QStringLiteral("waveformatex"));
    xml.writeAttribute(QStringLiteral("wFormatTag"), QString::number(formatTag));
    xml.writeAttribute(QStringLiteral("nChannels"), QString::number(s.channels));
    xml.writeAttribute(QStringLiteral("nSamplesPerSec"), QString::number(s.sampleRate));
    // ParsePrxText prefers this value, times 8, to the streamconfig bit rate. The division drops a
    // remainder, so 128001 bit/s comes back as 128000.
    xml.writeAttribute(QStringLiteral("nAvgBytesPerSec"), QString::number(s.audioBitRate / 8));
    // The same number as lsamplesize above, so that both places agree on the block size.
    xml.writeAttribute(QStringLiteral("nBlockAlign"), QString::number(blockAlign));
    xml.writeAttribute(QStringLiteral("wBitsPerSample"), QStringLiteral("16"));
    xml.writeEndElement(); // wmmediatype
    xml.writeEndElement(); // streamconfig
}

// The left and top edges are 0, so the right and bottom edges equal the size: 640x480 gives right
// 640 and bottom 480.
void WriteRect(QXmlStreamWriter &xml, const QString &element, int width, int height)
{
    xml.writeEmptyElement(element);
    xml.writeAttribute(QStringLiteral("left"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("top"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("right"), QString::number(width));
    xml.writeAttribute(QStringLiteral("bottom"), QString::number(height));
}

// Writes the video as stream 2. The bit rate, the size and the FourCC each appear in more than one
// place and come from the same setting, so the copies cannot differ.
void WriteVideoStream(QXmlStreamWriter &xml, const ProfileSettings &s)
{
    const QString fourCC = FourCCForVideoCodec(s.videoCodec);
    StartStream(xml,
                {PrxVideoMajorType, 2, QStringLiteral("Video Stream"), QStringLiteral("Video409"), s.videoBitRate,
                 QStringLiteral("AU"), VideoSubtype(fourCC), false, 0},
                true);
    xml.writeStartElement(QStringLiteral("videoinfoheader"));
    xml.writeAttribute(QStringLiteral("dwbitrate"), QString::number(s.videoBitRate));
    xml.writeAttribute(QStringLiteral("dwbiterrorrate"), QStringLiteral("0"));
    // In units of 100 ns: 25/1 gives 400000 and 30000/1001 gives 333667. The reader turns this
    // number back into a fraction.
    xml.writeAttribute(QStringLiteral("avgtimeperframe"),
                       QString::number(TimePerFrame(s.frameRateNumerator, s.frameRateDenominator)));
    // Source and target are the same full picture, so the profile asks for no cropping or scaling.
    WriteRect(xml, QStringLiteral("rcsource"), s.width, s.height);
    WriteRect(xml, QStringLiteral("rctarget"), s.width, s.height);
    xml.writeEmptyElement(QStringLiteral("bitmapinfoheader"));
    xml.writeAttribute(QStringLiteral("biwidth"), QString::number(s.width));
    xml.writeAttribute(QStringLiteral("biheight"), QString::number(s.height));
    xml.writeAttribute(QStringLiteral("biplanes"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("bibitcount"), QStringLiteral("24"));
    // Written as four characters, such as WMV2; the subtype above holds the same code as a
    // hexadecimal number.
    xml.writeAttribute(QStringLiteral("bicompression"), fourCC);
    xml.writeAttribute(QStringLiteral("bisizeimage"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("bixpelspermeter"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("biypelspermeter"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("biclrused"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("biclrimportant"), QStringLiteral("0"));
    xml.writeEndElement(); // videoinfoheader
    xml.writeEndElement(); // wmmediatype
    xml.writeEndElement(); // streamconfig
}

} // namespace

// Only formats: the settings are not checked here, which WritePrxFile does before calling.
QByteArray FormatPrxText(const ProfileSettings &settings, const QString &name)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    // No XML declaration is written; the writer produces UTF-8, which XML assumes without one.
    xml.writeStartElement(QStringLiteral("profile"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("589824"));
    xml.writeAttribute(QStringLiteral("storageformat"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("name"), name);
    xml.writeAttribute(QStringLiteral("description"), QString());
    WriteAudioStream(xml, settings);
    if (settings.hasVideo)
        WriteVideoStream(xml, settings);
    xml.writeEndElement(); // profile
    xml.writeEndDocument();
    return text;
}

void WritePrxFile(const ProfileSettings &settings, const QString &name, const QString &path)
{
    // Comes first, so that settings which fail the check throw before the target path is looked at
    // or touched.
    CheckProfileSettings(settings);
    // The file is renamed into place, which would replace a device or pipe the name links to.
    if (const std::optional<QString> refusal = WriteTargetRefusal(path))
        throw EncoderError(ErrorProfileNotWritten,
                           QCoreApplication::translate("PrxFileWriter", "The profile file \"%1\" cannot be written: %2").arg(path, *refusal));
    // The text is complete before the writing starts, so nothing in the formatting can leave half
    // a file behind.
    if (const std::optional<QString> failure = WriteFileSafely(path, FormatPrxText(settings, name)))
        throw EncoderError(ErrorProfileNotWritten,
                           QCoreApplication::translate("PrxFileWriter", "The profile file \"%1\" cannot be written: %2.").arg(path, *failure));
}

