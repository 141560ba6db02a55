/*
 * Keeps the version numbers in one place and derives the version text and the update address from
 * them; versionText() leaves out the revision, so it gives "1.2", not "1.2.9".
 */
#pragma once
#include <QString>

namespace ProductInfo {
constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 2;
constexpr int kRevision = 9;
inline QString versionText()
{
    return QString::number(kMajorVersion) + QLatin1Char('.') + QString::number(kMinorVersion);
}
inline QString webPage()
{
    return QStringLiteral("https://www.corvane.com/splicewell/");
}
inline QString updatePage()
{
    return QStringLiteral("https://www.corvane.com/Content/SWL/?page=update&version=") + versionText();
}
} // namespace ProductInfo
