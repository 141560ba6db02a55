/*
 * Works out the extension a join's output has to carry and fits the typed name to it. ForProfile()
 * or ForCopy() builds the OutputKind, and FitOutputName() returns the path unchanged, with the
 * extension appended, or with otherExtension set. In that last case OutputNameRefusal() words the
 * message from the same kind. Paths are handled purely as strings here.
 */
#include "output_name.h"

#include "output_container.h"

#include <QCoreApplication>

QString OutputExtension(ListType type)
{
    return ListTypeName(type).toLower();
}

QString OutputExtension(const ProfileSettings &settings, ListType type)
{
    // For ASF the settings' own extension is ignored, even when it is set.
    return settings.asf() || settings.extension.isEmpty() ? OutputExtension(type) : settings.extension;
}

QString LosslessOutputExtension(const QString &container, ListType type)
{
    return OutputContainer::Of(container).extension(type);
}

QString NameExtension(const QString &path)
{
    // The folder is cut off first, so its dots do not count: "/a.b/mix" has no extension. Without
    // a slash lastIndexOf() gives -1 and the whole path is the name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // ".mix" is a hidden name without an extension; "mix." ends in an empty one.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

OutputKind OutputKind::ForProfile(const ProfileSettings *settings, ListType type)
{
    OutputKind kind;
    // A new OutputKind already says ListType and ASF, so only the extension is filled in here.
    if (!settings || settings->asf()) {
        kind.extension = OutputExtension(type);
        return kind;
    }
    kind.source = Source::Profile;
    kind.extension = OutputExtension(*settings, type);
    kind.asf = false;
    return kind;
}

OutputKind OutputKind::ForCopy(const QString &container, ListType type)
{
    OutputKind kind;
    kind.source = Source::Copy;
    kind.extension = LosslessOutputExtension(container, type);
    kind.asf = OutputContainer::Of(container).isAsf();
    return kind;
}

OutputName FitOutputName(const QString &path, const OutputKind &kind)
{
    return FitOutputName(path, kind.extension, kind.asf);
}

QString OutputNameRefusal(const OutputKind &kind, const QString &otherExtension, ListType type, const QString &profileName)
{
    // A copy into ASF keeps Source::Copy but falls through to the list type's message at the end.
    if (kind.source == OutputKind::Source::Copy && !kind.asf)
        return QCoreApplication::translate("OutputName", "%1 files joined without re-encoding make a .%2 file, not .%3")
            .arg(kind.extension.toUpper(), kind.extension, otherExtension);
    // The arguments go in with a single arg() call, so a "%2" inside a profile's name is not
    // replaced in turn.
    if (kind.source == OutputKind::Source::Profile)
        return QCoreApplication::translate("OutputName", "the profile \"%1\" writes a .%2 file, not .%3")
            .arg(profileName, kind.extension, otherExtension);
    return QCoreApplication::translate("OutputName", "a %1 list is written as a .%2 file (ASF), not .%3")
        .arg(ListTypeName(type), kind.extension, otherExtension);
}

OutputName FitOutputName(const QString &path, ListType type)
{
    return FitOutputName(path, OutputExtension(type), true);
}

OutputName FitOutputName(const QString &path, const QString &expected, bool asf)
{
    OutputName fitted;
    fitted.path = path;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty())
        return fitted; // refused elsewhere as no file name
    const QString suffix = NameExtension(path);
    if (suffix.isEmpty()) {
        // "mix" and "mix." both become "mix.wma", and the hidden name ".mix" becomes ".mix.wma".
        fitted.path = path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + expected;
        fitted.extensionAdded = true;
        return fitted;
    }
    // An .m4a is an .m4b (audiobook) as well.
    const bool audiobook = expected == QLatin1String("m4a") && suffix.compare(QLatin1String("m4b"), Qt::CaseInsensitive) == 0;
    // With "wma" expected and asf true, "mix.WMA" and "mix.ASF" pass, while "mix.mp3" sets
    // otherExtension to "mp3" and leaves the path alone. The m4b exception works one way: an .m4a
    // name does not fit when "m4b" is expected.
    if (suffix.compare(expected, Qt::CaseInsensitive) != 0 && !audiobook
        && !(asf && suffix.compare(QLatin1String("asf"), Qt::CaseInsensitive) == 0))
        fitted.otherExtension = suffix;
    return fitted;
}
