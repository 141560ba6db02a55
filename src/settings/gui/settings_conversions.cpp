/*
 * Turns stored settings into the state of dialog widgets and back, and lets a missing or
 * out-of-range value fall back to a default or leave the widget alone.
 */
#include "settings_conversions.h"
#include "list_type.h"


#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <algorithm>
#include <thread>

namespace {
// The engine runs no more encoders than this.
constexpr int kMaxEncodingThreads = 32;
} // namespace

void ApplyCheckBoxSetting(QCheckBox *box, std::optional<Qt::CheckState> state)
{
    if (!state)
        return;
    if (*state == Qt::PartiallyChecked)
        box->setTristate(true);
    box->setCheckState(*state);
}

void ApplyListTypeSetting(QRadioButton *wmvOption, ListType type)
{
    if (type == ListType::Video)
        wmvOption->setChecked(true);
}

ListType ListTypeSetting(const QRadioButton *wmaOption)
{
    return wmaOption->isChecked() ? ListType::Audio : ListType::Video;
}

int EncodingThreadsFromSetting(std::optional<int> value)
{
    return value && *value >= 1 && *value <= kMaxEncodingThreads ? *value : 0;
}

void FillEncodingThreadsBox(QComboBox *box, std::optional<int> value)
{
    const int chosen = EncodingThreadsFromSetting(value);
    // hardware_concurrency may return 0 when the count is unknown; the clamp then gives 1, so a
    // count can still be chosen.
    const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxEncodingThreads);
    box->clear();
    box->addItem(QCoreApplication::translate("Preferences", "Automatic"), 0);
    // On 8 cores a stored 12 extends the list to 12, so findData below always finds the chosen
    // count.
    for (int count = 1; count <= std::max(cores, chosen); ++count)
        box->addItem(QString::number(count), count);
    box->setCurrentIndex(box->findData(chosen));
}

int EncodingThreadsSetting(const QComboBox *box)
{
    return std::max(0, box->currentData().toInt());
}
