#include "settings_conversions.h"

#include "application_settings.h"

#include <QCheckBox>
#include <QRadioButton>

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
    if (value == QLatin1String("WMV"))
        wmvOption->setChecked(true);
}

QString ListTypeSetting(const QRadioButton *wmaOption)
{
    return wmaOption->isChecked() ? QStringLiteral("WMA") : QStringLiteral("WMV");
}
