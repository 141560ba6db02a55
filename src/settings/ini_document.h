#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// One settings file's contents in memory, read and written in the private-profile form: names
// match without regard to case, values lose their surrounding blanks.
class IniDocument
{
public:
    IniDocument();
    ~IniDocument();
    IniDocument(const IniDocument &) = delete;
    IniDocument &operator=(const IniDocument &) = delete;

    // Replaces the contents by the file's bytes (UTF-8, or Windows-1252 from older files).
    void parse(const QByteArray &bytes);
    void clear();
    // The value as stored; nothing when the section or key is absent.
    bool has(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key) const;
    // Sets a value, creating its section and key. A text that is not Storable is refused
    // (false) and nothing changes.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // The file's bytes (UTF-8).
    QByteArray toBytes() const;

    struct Entry
    {
        QString section;
        QString key;
        QString value;
        bool operator==(const Entry &other) const = default;
    };
    // Every value, section by section in file order.
    QList<Entry> entries() const;

    // False for a text the file cannot hold as it is: a line break (it would start keys and
    // sections of its own) or a NUL (it would end the value early).
    static bool Storable(const QString &text);

private:
    struct Data;
    std::unique_ptr<Data> data_;
};
