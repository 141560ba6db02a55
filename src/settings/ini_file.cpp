#include "ini_file.h"

#include "text_codec.h"

#include <QFile>
#include <QSaveFile>

// Debian builds SimpleIni against ICU.
#define SI_CONVERT_ICU
#include <SimpleIni.h>
#include <string>

namespace {

constexpr int kMaxReadLength = 254;

bool loadIni(CSimpleIniA &ini, const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray utf8 = DecodeText(file.readAll()).toUtf8();
    return ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) >= 0;
}

} // namespace

QString ReadIniValue(const QString &section, const QString &key, const QString &filePath)
{
    CSimpleIniA ini(true);
    if (!loadIni(ini, filePath))
        return {};
    const QByteArray sectionUtf8 = section.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    const char *value = ini.GetValue(sectionUtf8.constData(), keyUtf8.constData(), nullptr);
    if (!value)
        return {};
    QString text = QString::fromUtf8(value).trimmed();
    if (text.size() > kMaxReadLength)
        text.truncate(kMaxReadLength);
    return text;
}

void WriteIniValue(const QString &section, const QString &key, const QString &value,
                   const QString &filePath)
{
    CSimpleIniA ini(true);
    QFile existing(filePath);
    if (existing.exists()) {
        // A read-only settings file is made writable first.
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        // A file that cannot be read would be replaced by one holding only this key.
        if (!loadIni(ini, filePath))
            return;
    }
    ini.SetSpaces(false);
    const QByteArray sectionUtf8 = section.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    const QByteArray valueUtf8 = value.toUtf8();
    if (ini.SetValue(sectionUtf8.constData(), keyUtf8.constData(), valueUtf8.constData()) < 0)
        return;
    std::string data;
    if (ini.Save(data) < 0)
        return;
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(data.data(), static_cast<qint64>(data.size()));
    file.commit();
}
