#pragma once

class MainView;

// The index of the first locked entry of the view's list, or -1 when there is none or the list is empty. A locked
// entry found becomes the only selected row, is scrolled into view, and the list takes the keyboard focus, so
// that the Password command that may follow works on it.
int findLockedEntry(MainView& view);
