// List files: any bytes are read without a fault, and a list that was read is written so that
// it reads back with the same paths, and writing it again gives the same bytes.
#include "item_line.h"
#include "list_file_format.h"

#include <cstdint>
#include <cstdlib>

namespace {

// As the list holds an item: one cell per column of its type.
QStringList Fitted(QStringList cells, qsizetype count)
{
    if (cells.size() > count)
        cells.resize(count);
    while (cells.size() < count)
        cells.append(QString());
    return cells;
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    ListFileContents read;
    if (!ParseListFileBytes(bytes, &read) || !read.hasListType)
        return 0;
    const qsizetype count = ItemCellCount(read.listType);
    std::vector<QStringList> items;
    for (const QStringList &cells : read.items)
        items.push_back(Fitted(cells, count));
    if (ListFileRefusal(read.listType, items))
        return 0;

    const QByteArray written = FormatListFile(read.listType, items);
    ListFileContents back;
    Require(ParseListFileBytes(written, &back));
    Require(back.hasListType && back.listType == read.listType);
    Require(back.items.size() == items.size());
    std::vector<QStringList> again;
    for (size_t i = 0; i < items.size(); ++i) {
        again.push_back(Fitted(back.items[i], count));
        Require(again.back().at(kItemPathField) == items[i].at(kItemPathField));
    }
    Require(FormatListFile(back.listType, again) == written);
    return 0;
}
