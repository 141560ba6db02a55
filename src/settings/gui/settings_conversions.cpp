#include "settings_conversions.h"
#include "list_type.h"

#include "application_settings.h"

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

void ApplyCheckBoxSetting(QCheckBox *box, const QString &value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return;
    switch (number) {
    case 0: box->setCheckState(Qt::Unchecked); break;
    case 1: box->setCheckState(Qt::Checked); break;
    case 2:
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        break;
    default: break;
    }
}

QString CheckBoxSetting(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return QStringLiteral("1");
    case Qt::PartiallyChecked: return QStringLiteral("2");
    default: return QStringLiteral("0");
    }
}

void ApplyListTypeSetting(QRadioButton *wmvOption, const QString &value)
{
    if (ListTypeFromName(value) == ListType::Video)
        wmvOption->setChecked(true);
}

QString ListTypeSetting(const QRadioButton *wmaOption)
{
    return ListTypeName(wmaOption->isChecked() ? ListType::Audio : ListType::Video);
}

int EncodingThreadsFromSetting(const QString &value)
{
    bool ok = false;
    const int count = value.trimmed().toInt(&ok);
    return ok && count >= 1 && count <= kMaxEncodingThreads ? count : 0;
}

void FillEncodingThreadsBox(QComboBox *box, const QString &value)
{
    const int chosen = EncodingThreadsFromSetting(value);
    const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxEncodingThreads);
    box->clear();
    box->addItem(QCoreApplication::translate("Preferences", "Automatic"), 0);
    for (int count = 1; count <= std::max(cores, chosen); ++count)
        box->addItem(QString::number(count), count);
    box->setCurrentIndex(box->findData(chosen));
}

QString EncodingThreadsSetting(const QComboBox *box)
{
    return QString::number(std::max(0, box->currentData().toInt()));
}
