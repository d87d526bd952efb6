#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace host {

// A growable array of plain values. Small blocks come from malloc; on Linux a block of 64 KiB
// or more is a mapping of its own that grows and shrinks with mremap, so a column of a million
// rows grows without copying, holds only the pages it touched and goes back to the system when
// freed (malloc would keep such blocks in its heap after the first one is freed, and copy them
// on every realloc: a tenth of a list's load when mappings began at a megabyte).
template <typename T> class PodBuffer
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer &) = delete;
    PodBuffer &operator=(const PodBuffer &) = delete;
    PodBuffer(PodBuffer &&other) noexcept { swap(other); }
    PodBuffer &operator=(PodBuffer &&other) noexcept
    {
        PodBuffer(std::move(other)).swap(*this);
        return *this;
    }
    ~PodBuffer() { release(); }

    void swap(PodBuffer &other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_mappedBytes, other.m_mappedBytes);
    }

    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_size == 0; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    std::size_t bytes() const { return m_mappedBytes ? m_mappedBytes : m_capacity * sizeof(T); }

    void push(T value)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    void append(const T *values, std::size_t count)
    {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        // Most texts of a list are a few characters: a short loop beats calling memcpy.
        if (count < 8) {
            for (std::size_t i = 0; i < count; ++i)
                m_data[m_size + i] = values[i];
        } else {
            std::memcpy(m_data + m_size, values, count * sizeof(T));
        }
        m_size += count;
    }
    // New elements are zero.
    void resize(std::size_t count)
    {
        if (count > m_capacity)
            grow(count);
        if (count > m_size)
            std::memset(static_cast<void *>(m_data + m_size), 0, (count - m_size) * sizeof(T));
        m_size = count;
    }
    void truncate(std::size_t count)
    {
        if (count < m_size)
            m_size = count;
    }
    void insert(std::size_t at, T value)
    {
        push(value);
        std::memmove(m_data + at + 1, m_data + at, (m_size - 1 - at) * sizeof(T));
        m_data[at] = value;
    }
    void remove(std::size_t at)
    {
        std::memmove(m_data + at, m_data + at + 1, (m_size - at - 1) * sizeof(T));
        --m_size;
    }
    void reserve(std::size_t count)
    {
        if (count > m_capacity)
            reallocate(count);
    }
    // Gives back the room beyond the size.
    void squeeze()
    {
        if (m_size == 0)
            PodBuffer().swap(*this);
        else if (m_size < m_capacity)
            reallocate(m_size);
    }

private:
    static constexpr std::size_t kMapBytes = std::size_t(1) << 16;

    void grow(std::size_t needed)
    {
        std::size_t next = m_capacity < 16 ? 16 : m_capacity + m_capacity / 2;
        reallocate(next < needed ? needed : next);
    }

    void reallocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
#if defined(__linux__)
        if (bytes >= kMapBytes) {
            const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
            const std::size_t length = (bytes + page - 1) / page * page;
            void *block;
            if (m_mappedBytes) {
                block = mremap(m_data, m_mappedBytes, length, MREMAP_MAYMOVE);
            } else {
                block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                             -1, 0);
                if (block != MAP_FAILED) {
                    if (m_size)
                        std::memcpy(block, m_data, m_size * sizeof(T));
                    std::free(m_data);
                }
            }
            if (block == MAP_FAILED)
                throw std::bad_alloc();
            m_data = static_cast<T *>(block);
            m_mappedBytes = length;
            m_capacity = length / sizeof(T);
            return;
        }
        if (m_mappedBytes) {
            void *block = std::malloc(bytes);
            if (!block)
                throw std::bad_alloc();
            std::memcpy(block, m_data, (m_size < count ? m_size : count) * sizeof(T));
            munmap(m_data, m_mappedBytes);
            m_mappedBytes = 0;
            m_data = static_cast<T *>(block);
            m_capacity = count;
            return;
        }
#endif
        void *block = std::realloc(m_data, bytes);
        if (!block)
            throw std::bad_alloc();
        m_data = static_cast<T *>(block);
        m_capacity = count;
    }

    void release() noexcept
    {
#if defined(__linux__)
        if (m_mappedBytes) {
            munmap(m_data, m_mappedBytes);
            return;
        }
#endif
        std::free(m_data);
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_mappedBytes = 0; // length of the mapping, 0 for a malloc block
};

} // namespace host
