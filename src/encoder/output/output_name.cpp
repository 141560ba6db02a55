#include "output_name.h"

QString OutputExtension(ListType type)
{
    return ListTypeName(type).toLower();
}

OutputName FitOutputName(const QString &path, ListType type)
{
    OutputName fitted;
    fitted.path = path;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty())
        return fitted; // refused elsewhere as no file name
    // ".mix" is a hidden name without an extension; "mix." ends in an empty one.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot > 0 ? name.mid(dot + 1) : QString();
    const QString expected = OutputExtension(type);
    if (suffix.isEmpty()) {
        fitted.path = path + (path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + expected;
        fitted.extensionAdded = true;
        return fitted;
    }
    if (suffix.compare(expected, Qt::CaseInsensitive) != 0 && suffix.compare(QLatin1String("asf"), Qt::CaseInsensitive) != 0)
        fitted.otherExtension = suffix;
    return fitted;
}
