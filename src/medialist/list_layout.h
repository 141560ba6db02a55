#pragma once
#include <QString>
#include "list_type.h"
#include <QStringList>

class MediaList;
struct ListContext;

QStringList CommonColumns();
QStringList WmaColumns();
QStringList WmvColumns();
// A column's caption as the user sees it: translated, where the list keeps the stored caption.
QString ShownColumnCaption(const QString &caption);

void ClearColumns(MediaList &list);
void AddCommonColumns(MediaList &list);
void AddWmaColumns(MediaList &list);
void AddWmvColumns(MediaList &list);
// Columns of the type already set in the list: the common four, then the type's own.
void ApplyListTypeLayout(MediaList &list);
// Replaces the list by a new, empty, untitled list of the given type.
void StartNewList(ListContext &context, ListType newListType);
