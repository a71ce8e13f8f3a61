// The bounded, thread-safe charset-name cache (see charsetnamecache_p.h).

#include "headerwords/charsetnamecache_p.h"

namespace Tarsin {

namespace {

inline uchar asciiLower(uchar c)
{
    return (c >= 'A' && c <= 'Z') ? uchar(c | 0x20) : c;
}

// A name ends at its first NUL byte, as for qstricmp().
QByteArrayView effectiveName(QByteArrayView name)
{
    if (name.isEmpty())
        return name;
    const char *const nul = static_cast<const char *>(memchr(name.data(), '\0', size_t(name.size())));
    return nul ? name.first(nul - name.data()) : name;
}

// FNV-1a over the lower-cased bytes, so that spellings that differ in case
// land in the same slot.
size_t hashName(QByteArrayView name)
{
    size_t h = 2166136261u;
    for (const char c : name) {
        h ^= asciiLower(uchar(c));
        h *= 16777619u;
    }
    return h;
}

bool equalIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(uchar(a[i])) != asciiLower(uchar(b[i])))
            return false;
    }
    return true;
}

// Starts empty when the library is loaded and is destroyed at exit.
CharsetNameCache processCache;

} // namespace

CharsetNameCache::~CharsetNameCache()
{
    for (auto &slot : m_slots)
        delete slot.load(std::memory_order_relaxed);
}

const QByteArray *CharsetNameCache::find(QByteArrayView name, size_t hash) const
{
    for (size_t i = 0; i < size_t(slotCount); ++i) {
        const QByteArray *const entry =
            m_slots[(hash + i) & (slotCount - 1)].load(std::memory_order_acquire);
        if (!entry)
            return nullptr;
        if (equalIgnoringCase(effectiveName(*entry), name))
            return entry;
    }
    return nullptr;
}

QByteArray CharsetNameCache::canonicalName(QByteArrayView name)
{
    const QByteArrayView key = effectiveName(name);
    const size_t hash = hashName(key);
    if (const QByteArray *entry = find(key, hash))
        return *entry;

    // The whole name is stored, so the whole name counts against the bound,
    // also the bytes behind a NUL.
    if (name.size() > maxNameLength || size() >= capacity)
        return name.toByteArray().toUpper();

    const std::lock_guard<std::mutex> lock(m_insertMutex);
    // Another thread may have stored the name since the lock-free look.
    if (const QByteArray *entry = find(key, hash))
        return *entry;
    const int count = m_count.load(std::memory_order_relaxed);
    if (count >= capacity)
        return name.toByteArray().toUpper();
    size_t slot = hash & (slotCount - 1);
    while (m_slots[slot].load(std::memory_order_relaxed))
        slot = (slot + 1) & (slotCount - 1);
    const QByteArray *const entry = new QByteArray(name.toByteArray().toUpper());
    m_slots[slot].store(entry, std::memory_order_release);
    m_count.store(count + 1, std::memory_order_release);
    return *entry;
}

QByteArray cachedCharsetName(QByteArrayView name)
{
    return processCache.canonicalName(name);
}

QByteArray mergeUsedCharset(const QByteArray &current, const QByteArray &next)
{
    if (next.isEmpty())
        return current;
    if (current.isEmpty() || current == next)
        return next;
    return QByteArrayLiteral("UTF-8");
}

} // namespace Tarsin
