/*
 * Holds the fixed list of output profiles and answers lookups in it by name, by file extension and
 * by list type. Small helper functions build the settings in layers, each copying the previous
 * result and overwriting some fields. All() builds the list on first use, and Find(), Default()
 * and ForExtension() return pointers or references into it, which stay valid until the program
 * ends. The names double as lookup keys and the order of entries decides which profile an
 * extension gets, so changing either changes behaviour.
 */
#include "built_in_profiles.h"

namespace {

ProfileSettings Audio(int bitRate, int sampleRate, int channels)
{
    ProfileSettings s;
    s.audioCodec = QStringLiteral("wmav2");
    s.audioBitRate = bitRate;
    s.sampleRate = sampleRate;
    s.channels = channels;
    return s;
}

// The name's total bit rate is the video and audio bit rates together.
ProfileSettings Video(int width, int height, int framesPerSecond, int videoBitRate, const ProfileSettings &audio)
{
    // Starts from a full copy of the audio settings, so a container and extension set by Modern()
    // carry over to the video profile.
    ProfileSettings s = audio;
    s.hasVideo = true;
    s.videoCodec = QStringLiteral("wmv2");
    s.videoBitRate = videoBitRate;
    s.width = width;
    s.height = height;
    s.frameRateNumerator = framesPerSecond;
    s.frameRateDenominator = 1;
    return s;
}

// Today's formats: an audio codec in its own container, with the output's extension.
ProfileSettings Modern(const char *container, const char *extension, const char *codec, int bitRate, int sampleRate,
                       int channels)
{
    // Audio() fills in wmav2 as the codec, which the last assignment here replaces.
    ProfileSettings s = Audio(bitRate, sampleRate, channels);
    // FFmpeg's muxer name, which can differ from the extension: matroska for mkv, ipod for m4a and
    // m4b.
    s.container = QString::fromLatin1(container);
    s.extension = QString::fromLatin1(extension);
    s.audioCodec = QString::fromLatin1(codec);
    return s;
}

// Works on its own copy of the settings, so the profile passed in keeps its values.
ProfileSettings VariableBitRate(ProfileSettings s, int quality)
{
    s.audioQuality = quality;
    return s;
}

// H.264 at a constant quality; a size of 0x0 and a rate of 0 take the first item's.
ProfileSettings H264(int width, int height, int framesPerSecond, const ProfileSettings &audio)
{
    // The video bit rate is 0 because the quality set below governs instead. Video() also sets
    // wmv2, so the codec must be assigned after this call.
    ProfileSettings s = Video(width, height, framesPerSecond, 0, audio);
    s.videoCodec = QStringLiteral("libx264");
    s.videoQuality = 21;
    return s;
}

} // namespace

const std::vector<OutputProfile> &BuiltInProfiles::All()
{
    // Built once, by whichever thread comes first, and never changed afterwards, so concurrent
    // readers need no lock.
    static const std::vector<OutputProfile> profiles = [] {
        std::vector<OutputProfile> list;
        const auto add = [&list](const char *name, const ProfileSettings &settings) {
            list.emplace_back(QString::fromUtf8(name), settings);
        };
        add("Windows Media Audio 8 for Dial-up Modem (Mono, 22.05 kHz, 32 Kbps)", Audio(32000, 22050, 1));
        add("Windows Media Audio 8 for Dial-up Modem (Stereo, 32 kHz, 48 Kbps)", Audio(48000, 32000, 2));
        add("Windows Media Audio 8 for Broadband (Stereo, 44.1 kHz, 64 Kbps)", Audio(64000, 44100, 2));
        add("Windows Media Audio 8 for Broadband (Stereo, 44.1 kHz, 96 Kbps)", Audio(96000, 44100, 2));
        add("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)", Audio(128000, 44100, 2));
        add("Windows Media Audio 8 for Local Area Network (Stereo, 44.1 kHz, 160 Kbps)", Audio(160000, 44100, 2));
        add("Windows Media Audio 8 for Archiving (Stereo, 48 kHz, 192 Kbps)", Audio(192000, 48000, 2));

        // The two rates have to add up to the rate in the name: 32000 for video and 24000 for
        // audio make 56 Kbps here, and 1372000 with 128000 make 1.5 Mbps below.
        add("Windows Media Video 8 for Dial-up Modem (176x144, 15 fps, 56 Kbps)",
            Video(176, 144, 15, 32000, Audio(24000, 22050, 1)));
        add("Windows Media Video 8 for ISDN (240x180, 15 fps, 128 Kbps)",
            Video(240, 180, 15, 96000, Audio(32000, 22050, 1)));
        add("Windows Media Video 8 for Broadband (320x240, 25 fps, 384 Kbps)",
            Video(320, 240, 25, 320000, Audio(64000, 44100, 2)));
        add("Windows Media Video 8 for Local Area Network (768 Kbps)",
            Video(320, 240, 25, 704000, Audio(64000, 44100, 2)));
        add("Windows Media Video 8 for Local Area Network (640x480, 25 fps, 1.5 Mbps)",
            Video(640, 480, 25, 1372000, Audio(128000, 44100, 2)));

        // Today's formats, grouped by format.
        add("MP3 (Stereo, 44.1 kHz, VBR about 190 Kbps)", VariableBitRate(Modern("mp3", "mp3", "libmp3lame", 0, 44100, 2), 2));
        add("MP3 (Stereo, 44.1 kHz, 128 Kbps)", Modern("mp3", "mp3", "libmp3lame", 128000, 44100, 2));
        add("AAC in M4A (Stereo, 44.1 kHz, 128 Kbps)", Modern("ipod", "m4a", "aac", 128000, 44100, 2));
        add("AAC in M4A (Stereo, 44.1 kHz, 256 Kbps)", Modern("ipod", "m4a", "aac", 256000, 44100, 2));
        add("Audiobook in M4B (AAC, Stereo, 44.1 kHz, 64 Kbps)", Modern("ipod", "m4b", "aac", 64000, 44100, 2));
        // Opus profiles use 48 kHz because the libopus encoder does not accept 44.1 kHz.
        add("Opus (Stereo, 48 kHz, 96 Kbps)", Modern("ogg", "opus", "libopus", 96000, 48000, 2));
        add("Opus (Stereo, 48 kHz, 128 Kbps)", Modern("ogg", "opus", "libopus", 128000, 48000, 2));
        // The sample rate of 0 stands for the items' own rate, and being lossless it has no bit
        // rate to aim at.
        add("FLAC (Lossless, 16-bit, the items' sample rate)", Modern("flac", "flac", "flac", 0, 0, 2));

        // Shared by the two MP4 profiles, which differ only in picture size and frame rate.
        const ProfileSettings aac = Modern("mp4", "mp4", "aac", 160000, 44100, 2);
        add("H.264 in MP4 (same size and frame rate as the first item, AAC 160 Kbps)", H264(0, 0, 0, aac));
        add("H.264 in MP4 (1280x720, 30 fps, AAC 160 Kbps)", H264(1280, 720, 30, aac));
        add("H.264 in MKV (same size and frame rate as the first item, Opus 128 Kbps)",
            H264(0, 0, 0, Modern("matroska", "mkv", "libopus", 128000, 48000, 2)));
        return list;
    }();
    return profiles;
}

// Makes "WMA 8 for ISDN (...)" from "Windows Media Audio 8 for ISDN (...)". Names without either
// phrase come back unchanged.
QString BuiltInProfiles::ShortName(const QString &name)
{
    QString shortened = name;
    shortened.replace(QLatin1String("Windows Media Audio"), QLatin1String("WMA"), Qt::CaseSensitive);
    shortened.replace(QLatin1String("Windows Media Video"), QLatin1String("WMV"), Qt::CaseSensitive);
    return shortened;
}

// Accepts the full or the shortened name, so text taken from ChoicesFor() leads back to a built-in
// profile. The match is case-sensitive, and an unknown name gives null.
const OutputProfile *BuiltInProfiles::Find(const QString &name)
{
    for (const OutputProfile &profile : All())
        if (profile.name() == name || ShortName(profile.name()) == name)
            return &profile;
    return nullptr;
}

// Both names must match entries in All() letter for letter, because the result of Find() is
// dereferenced without a check. Rename a default profile in both places.
const OutputProfile &BuiltInProfiles::Default(ListType type)
{
    // Only an audio list is joined into an audio file; a list of no type yet is taken for video,
    // as everything but WMA is.
    static const OutputProfile &audio = *Find(QStringLiteral("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)"));
    static const OutputProfile &video = *Find(QStringLiteral("Windows Media Video 8 for Local Area Network (768 Kbps)"));
    return type == ListType::Audio ? audio : video;
}

// The first match in list order wins: for an audio list "mp3" gives the VBR profile and "m4a" the
// 128 Kbps one. The extension is compared without a dot and in either case. Profiles whose
// settings are asf() are passed over, and "mp3" for a list that is not audio gives null.
const OutputProfile *BuiltInProfiles::ForExtension(const QString &extension, ListType type)
{
    if (extension.isEmpty())
        return nullptr;
    for (const OutputProfile &profile : All())
        if (Suits(profile, type) && !profile.settings().asf()
            && profile.settings().extension.compare(extension, Qt::CaseInsensitive) == 0)
            return &profile;
    return nullptr;
}

bool BuiltInProfiles::Suits(const OutputProfile &profile, ListType type)
{
    return profile.hasVideo() == (type != ListType::Audio);
}

// Filters the given profiles by list type, keeping their order, and offers them under their short
// names.
ProfileChoices BuiltInProfiles::ChoicesFor(const std::vector<OutputProfile> &profiles, ListType type)
{
    const QString defaultName = Default(type).name();
    ProfileChoices choices;
    for (const OutputProfile &profile : profiles) {
        if (!Suits(profile, type))
            continue;
        // Taken before the append, so the index counts the entries offered and not the profiles
        // passed in. With All() and a video list the default is the eleventh profile but gets
        // index 3. If the default is not among the profiles, defaultIndex keeps its initial value.
        if (profile.name() == defaultName)
            choices.defaultIndex = int(choices.entries.size());
        choices.entries.append(ShortName(profile.name()));
    }
    return choices;
}
