#pragma once

// Root of the framework's classes. It has no data and no virtual operations,
// so value types such as gCArray stay plain; classes that are deleted through
// a base pointer declare their own virtual destructor. The destructor is
// protected so that nothing is ever deleted through a gCBaseObject pointer.
class gCBaseObject {
protected:
    gCBaseObject() = default;
    ~gCBaseObject() = default;
};
