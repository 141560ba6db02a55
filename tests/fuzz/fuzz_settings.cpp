// Settings: any file is read without a fault, and writing one value (anything after the first
// NUL byte of the input) either is refused or changes that value alone: a value can never add
// keys or sections, and it reads back as written (less surrounding blanks).
#include "ini_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The names the program writes.
const char *const kNames[][2] = {
    {"Commondialog", "AddFiles"}, {"Commondialog", "OpenList"}, {"Commondialog", "SaveList"},
    {"Commondialog", "JoinFiles"}, {"NewList", "DoNotAskMeAgain"}, {"NewList", "ListType"},
    {"Splashscreen", "DoNotShowAtStartup"}, {"Tips", "ShowAtStartup"}, {"Tips", "ShowWelcomeTip"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype nul = input.indexOf('\0');
    const QByteArray file = nul < 0 ? input : input.first(nul);

    IniDocument document;
    document.parse(file);
    const QList<IniDocument::Entry> before = document.entries();
    for (const auto &name : kNames)
        (void)document.value(QString::fromLatin1(name[0]), QString::fromLatin1(name[1]));
    if (nul < 0 || nul + 1 >= input.size())
        return 0;

    const auto &name = kNames[static_cast<unsigned char>(input.at(nul + 1)) % std::size(kNames)];
    const QString section = QString::fromLatin1(name[0]);
    const QString key = QString::fromLatin1(name[1]);
    const QString value = QString::fromUtf8(input.sliced(nul + 2));
    if (!document.setValue(section, key, value)) {
        Require(!IniDocument::Storable(value));
        Require(document.entries() == before);
        return 0;
    }
    IniDocument back;
    back.parse(document.toBytes());
    Require(back.value(section, key).trimmed() == value.trimmed());
    // Every other value is as it was, and nothing was added but this key.
    QList<IniDocument::Entry> others = back.entries();
    qsizetype found = 0;
    for (qsizetype i = others.size() - 1; i >= 0; --i) {
        if (others.at(i).section.compare(section, Qt::CaseInsensitive) == 0
            && others.at(i).key.compare(key, Qt::CaseInsensitive) == 0) {
            others.removeAt(i);
            ++found;
        }
    }
    Require(found == 1);
    QList<IniDocument::Entry> expected = before;
    expected.removeIf([&](const IniDocument::Entry &e) {
        return e.section.compare(section, Qt::CaseInsensitive) == 0 && e.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    // Sections may come back in another order (keys outside any section are written first).
    const auto normalised = [](QList<IniDocument::Entry> entries) {
        for (IniDocument::Entry &e : entries) {
            e.section = e.section.toLower();
            e.key = e.key.toLower();
            e.value = e.value.trimmed();
        }
        std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
            return a.section != b.section ? a.section < b.section : a.key < b.key;
        });
        return entries;
    };
    Require(normalised(others) == normalised(expected));
    return 0;
}
