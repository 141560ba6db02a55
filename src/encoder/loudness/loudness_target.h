#pragma once
#include <QString>
#include <optional>

// What a re-encoding join evens the items' loudness out to: nothing (the items as they are), a
// level in LUFS, or the median of the items' own loudness.
struct LoudnessTarget
{
    enum class Kind { Off, Level, Match };

    static LoudnessTarget off() { return {}; }
    static LoudnessTarget level(double lufs) { return {Kind::Level, lufs}; }
    static LoudnessTarget match() { return {Kind::Match, 0}; }

    // As the command line and the settings file write it: "match" or a level ("-16", "-23.5")
    // from kLowestLevel to kHighestLevel LUFS. Nothing for anything else.
    static std::optional<LoudnessTarget> FromText(const QString &text);
    // "match" or the level; empty when off.
    QString text() const;

    bool on() const { return kind != Kind::Off; }
    bool operator==(const LoudnessTarget &other) const
    {
        return kind == other.kind && (kind != Kind::Level || lufs == other.lufs);
    }

    // Quieter than this is not a listening level; louder cannot be reached by most music
    // without passing the peak ceiling.
    static constexpr double kLowestLevel = -40;
    static constexpr double kHighestLevel = -5;

    Kind kind = Kind::Off;
    double lufs = 0; // Level only
};
