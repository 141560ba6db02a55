/*
 * Keeps the selected position as a plain number, without range checks, and counts focus requests.
 */
#pragma once
#include "list_view_access.h"

class FakeListView : public ListViewAccess
{
public:
    int selectedPosition() const override { return selected; }
    void selectPosition(int pos) override { selected = pos; }
    void focusList() override { ++focusCount; }
    int selected = 0;
    int focusCount = 0;
};
