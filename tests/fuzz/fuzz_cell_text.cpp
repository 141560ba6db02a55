// Cell texts and the numbers in them: any text is read without a fault or overflow, in several
// locales, and every number the program writes into a cell or total reads back as itself.
#include "cell_text.h"
#include "media_property_reader.h"

#include <QLocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Require(bool condition)
{
    // abort() ends the run as a crash, which the fuzzer reports together with the input; unlike
    // assert() it also works when NDEBUG is set.
    if (!condition)
        std::abort();
}

const QLocale &LocaleFor(uint8_t choice)
{
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::French, QLocale::France),
                                      QLocale(QLocale::Hindi, QLocale::India)};
    // The remainder maps any byte to one of the five locales: 7 gives index 2, German.
    return locales[choice % std::size(locales)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Byte 0 picks the locale, the next 8 are the number and the rest is the text, which may be
    // empty.
    if (size < 1 + sizeof(qint64))
        return 0;
    // Set before the calls below, so that any default QLocale made in them follows the chosen one.
    QLocale::setDefault(LocaleFor(data[0]));
    qint64 number = 0;
    // Copied bytewise because data + 1 need not be aligned for a qint64.
    std::memcpy(&number, data + 1, sizeof(number));
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1 + sizeof(number)),
                                           static_cast<qsizetype>(size - 1 - sizeof(number)));

    // Reading anything.
    const NumberSeparators separators = NumberSeparators::current();
    qint64 value = 0;
    double real = 0;
    (void)ReadCellInteger(text, QStringLiteral(" KB"), separators, &value);
    (void)ParseDurationCell(text, separators);
    (void)ParseKilobytesCell(text, separators);
    (void)ParseDurationText(text);
    (void)ParseLocaleNumber(text, &real);
    (void)ReadLibraryNumber(text, &real);
    (void)DurationCellText(text);
    (void)BitrateCellText(text);
    (void)HertzCellText(QString(), text, text);
    (void)VideoSizeCellText(text, text);
    (void)AudioCodecCellText(text);
    (void)FileNameFromPath(text);

    // What the program writes reads back.
    const qint64 magnitude = number == std::numeric_limits<qint64>::min() ? 0 : (number < 0 ? -number : number);
    // The smallest qint64 has no positive counterpart, so it was replaced by 0 above. The
    // remainder then keeps the value between 0 and kLargestCellNumber, both included.
    const qint64 bounded = magnitude % (kLargestCellNumber + 1);
    Require(ParseKilobytesCell(FormatKilobytes(bounded), separators) == bounded);
    Require(ParseDurationCell(QString::number(bounded) + QStringLiteral(" seconds"), separators) == bounded);
    // Starts at -1, which bounded can never be, so a reader that reports success without storing a
    // value is caught.
    qint64 seconds = -1;
    Require(ReadDurationText(FormatDuration(bounded), &seconds) && seconds == bounded);
    (void)FileSizeCellText(number);
    return 0;
}
