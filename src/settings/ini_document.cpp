#include "ini_document.h"

#include "text_codec.h"

// Debian builds SimpleIni against ICU.
#define SI_CONVERT_ICU
#include <SimpleIni.h>
#include <string>

struct IniDocument::Data
{
    CSimpleIniA ini{true};
};

IniDocument::IniDocument() : data_(std::make_unique<Data>())
{
    data_->ini.SetSpaces(false);
}

IniDocument::~IniDocument() = default;

void IniDocument::parse(const QByteArray &bytes)
{
    clear();
    // Every line on its own: a line opening a section without closing it names the section up
    // to its end, as the Windows profile functions read it, and a lone CR ends a line. The parser
    // would otherwise run a name on into the following lines, and a later write would change
    // keys that were not written.
    QString text = DecodeText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.startsWith(u'[') && !trimmed.contains(u']'))
            line = trimmed.toString() + u']';
    }
    const QByteArray utf8 = lines.join(u'\n').toUtf8();
    if (data_->ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) < 0)
        clear();
}

void IniDocument::clear()
{
    data_->ini.Reset();
}

bool IniDocument::has(const QString &section, const QString &key) const
{
    const QByteArray sectionUtf8 = section.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    return data_->ini.GetValue(sectionUtf8.constData(), keyUtf8.constData(), nullptr) != nullptr;
}

QString IniDocument::value(const QString &section, const QString &key) const
{
    const QByteArray sectionUtf8 = section.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    const char *value = data_->ini.GetValue(sectionUtf8.constData(), keyUtf8.constData(), nullptr);
    return value ? QString::fromUtf8(value) : QString();
}

bool IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!Storable(section) || !Storable(key) || !Storable(value))
        return false;
    const QByteArray sectionUtf8 = section.toUtf8();
    const QByteArray keyUtf8 = key.toUtf8();
    const QByteArray valueUtf8 = value.toUtf8();
    return data_->ini.SetValue(sectionUtf8.constData(), keyUtf8.constData(), valueUtf8.constData()) >= 0;
}

QByteArray IniDocument::toBytes() const
{
    std::string text;
    if (data_->ini.Save(text) < 0)
        return {};
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QList<IniDocument::Entry> IniDocument::entries() const
{
    QList<Entry> result;
    CSimpleIniA::TNamesDepend sections;
    data_->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const CSimpleIniA::Entry &section : sections) {
        CSimpleIniA::TNamesDepend keys;
        data_->ini.GetAllKeys(section.pItem, keys);
        keys.sort(CSimpleIniA::Entry::LoadOrder());
        for (const CSimpleIniA::Entry &key : keys) {
            const char *value = data_->ini.GetValue(section.pItem, key.pItem, "");
            result.append({QString::fromUtf8(section.pItem), QString::fromUtf8(key.pItem), QString::fromUtf8(value)});
        }
    }
    return result;
}

bool IniDocument::Storable(const QString &text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}
