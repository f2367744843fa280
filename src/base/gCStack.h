#pragma once
#include "base/gCArray.h"

// A stack over one gCArray (growth step -1); the top is the last element.
// Owners test IsEmpty before they read the top or pop.
template <class T>
class gCStack {
public:
    int GetSize() const { return m_aElements.GetSize(); }
    int IsEmpty() const { return m_aElements.GetSize() == 0; }

    // kErrNone or kErrOutOfMemory (the stack unchanged).
    int Push(const T& value) { return m_aElements.Add(value); }
    // Removes the top element; an empty stack stays empty.
    void Pop() { m_aElements.RemoveAt(m_aElements.GetSize() - 1, 1); }
    // The top element, or null when the stack is empty.
    T* Top() { return IsEmpty() ? nullptr : &m_aElements[m_aElements.GetSize() - 1]; }
    const T* Top() const { return IsEmpty() ? nullptr : &m_aElements[m_aElements.GetSize() - 1]; }

    // Element i counted from the bottom (clamped like the array's indexing).
    T& operator[](int nIndex) { return m_aElements[nIndex]; }
    const T& operator[](int nIndex) const { return m_aElements[nIndex]; }

private:
    gCArray<T> m_aElements;
};
