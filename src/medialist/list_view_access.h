#pragma once

// What list operations may do to the window's list view besides changing items.
class ListViewAccess
{
public:
    virtual ~ListViewAccess() = default;
    // Position (1..count) of the selected item, 0 when none is selected.
    virtual int selectedPosition() const = 0;
    virtual void selectPosition(int pos) = 0;
    virtual void focusList() = 0;
};
