/*
 * Reads and writes typed settings as text through ReadSetting and WriteSetting. The type of the
 * key picks the overload and with it the text form. A value that does not fit its form reads as
 * nothing, false or the audio type, depending on the key.
 */
#include "setting_keys.h"

#include "application_settings.h"

namespace Settings {

std::optional<Qt::CheckState> Read(const CheckKey &key)
{
    const QString value = ReadSetting(key.section, key.key);
    bool ok = false;
    switch (value.toInt(&ok)) {
    // toInt gives 0 for a failed conversion too, so ok tells a stored 0 from an absent or
    // unreadable value.
    case 0: return ok ? std::optional(Qt::Unchecked) : std::nullopt;
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
    default: return std::nullopt;
    }
}

bool IsChecked(const CheckKey &key)
{
    // Compares the text itself, so 01 is not checked here although Read above takes it as 1.
    return ReadSetting(key.section, key.key) == QLatin1String("1");
}

void Write(const CheckKey &key, Qt::CheckState state)
{
    const char *value = state == Qt::Checked ? "1" : state == Qt::PartiallyChecked ? "2" : "0";
    WriteSetting(key.section, key.key, QString::fromLatin1(value));
}

void Write(const CheckKey &key, bool checked)
{
    Write(key, checked ? Qt::Checked : Qt::Unchecked);
}

bool Read(const TrueFalseKey &key)
{
    return ReadSetting(key.section, key.key) == QLatin1String("True");
}

void Write(const TrueFalseKey &key, bool value)
{
    WriteSetting(key.section, key.key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

std::optional<int> Read(const NumberKey &key)
{
    bool ok = false;
    const int number = ReadSetting(key.section, key.key).trimmed().toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

void Write(const NumberKey &key, int value)
{
    WriteSetting(key.section, key.key, QString::number(value));
}

QString Read(const TextKey &key)
{
    return ReadSetting(key.section, key.key);
}

void Write(const TextKey &key, const QString &value)
{
    WriteSetting(key.section, key.key, value);
}

ListType Read(const ListTypeKey &key)
{
    return ListTypeFromName(ReadSetting(key.section, key.key)).value_or(ListType::Audio);
}

void Write(const ListTypeKey &key, ListType type)
{
    WriteSetting(key.section, key.key, ListTypeName(type));
}

TextKey TipKey(int n)
{
    // TipKey(3) names the key Tip3 under [Tips].
    return {QStringLiteral("Tips"), QStringLiteral("Tip") + QString::number(n)};
}

TextKey ColumnWidthsKey(ListType type)
{
    return {QStringLiteral("Columns"), ListTypeName(type)};
}

} // namespace Settings
