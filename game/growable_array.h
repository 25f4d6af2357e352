// A growable array of constructed elements, grown by a fixed step.
#pragma once

#include <cstdint>
#include <new>

template <class T>
class GrowableArray {
public:
    explicit GrowableArray(int32_t step = 4) : pData(nullptr), iCount(0), iCapacity(0), iStep(step < 1 ? 1 : step) {}
    ~GrowableArray() { Clear(); }

    // Element i, growing the capacity to i + step and the count to i + 1 when
    // needed; null when memory ran out or i is negative.
    T* At(int32_t i) {
        if (i < 0) return nullptr;
        if (i >= iCapacity && !Reserve(i + iStep)) return nullptr;
        if (i >= iCount) iCount = i + 1;
        return &pData[i];
    }
    // Index of the copy, -1 when memory ran out.
    int32_t Append(const T& item) {
        if (iCount >= iCapacity && !Reserve(iCapacity + iStep)) return -1;
        pData[iCount] = item;
        return iCount++;
    }
    bool Reserve(int32_t capacity) {
        if (capacity <= iCapacity) return true;
        T* data = new (std::nothrow) T[capacity];
        if (!data) return false;
        for (int32_t i = 0; i < iCount; ++i) data[i] = pData[i];
        delete[] pData;
        pData = data;
        iCapacity = capacity;
        return true;
    }
    void Clear() {
        delete[] pData;
        pData = nullptr;
        iCount = 0;
        iCapacity = 0;
    }
    int32_t Count() const { return iCount; }
    T& operator[](int32_t i) { return pData[i]; }
    const T& operator[](int32_t i) const { return pData[i]; }

private:
    GrowableArray(const GrowableArray&) = delete;
    GrowableArray& operator=(const GrowableArray&) = delete;

    T* pData;
    int32_t iCount;
    int32_t iCapacity;
    int32_t iStep;
};
