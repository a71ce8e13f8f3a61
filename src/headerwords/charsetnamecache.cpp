// The bounded, thread-safe charset-name cache (see charsetnamecache_p.h).

#include "headerwords/charsetnamecache_p.h"

#include "common/ascii_p.h"

namespace Tarsin {

namespace {

// As QByteArray::toUpper() maps bytes: ASCII letters only.
inline uchar asciiUpper(uchar c)
{
    return (c >= 'a' && c <= 'z') ? uchar(c & ~0x20) : c;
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
        h ^= toAsciiLower(uchar(c));
        h *= 16777619u;
    }
    return h;
}

bool equalIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (toAsciiLower(uchar(a[i])) != toAsciiLower(uchar(b[i])))
            return false;
    }
    return true;
}

// Starts empty when the library is loaded. The names live inside it, so it
// has nothing to free at exit.
CharsetNameCache processCache;

} // namespace

const CharsetNameCache::Entry *CharsetNameCache::find(QByteArrayView name, size_t hash) const
{
    for (size_t i = 0; i < size_t(slotCount); ++i) {
        const Entry *const entry =
            mSlots[(hash + i) & (slotCount - 1)].load(std::memory_order_acquire);
        if (!entry)
            return nullptr;
        if (equalIgnoringCase(effectiveName(entry->view()), name))
            return entry;
    }
    return nullptr;
}

QByteArrayView CharsetNameCache::entry(QByteArrayView name)
{
    const QByteArrayView key = effectiveName(name);
    const size_t hash = hashName(key);
    if (const Entry *entry = find(key, hash))
        return entry->view();

    // The whole name is stored, so the whole name counts against the bound,
    // also the bytes behind a NUL.
    if (name.size() > maxNameLength || size() >= capacity)
        return QByteArrayView();

    const std::lock_guard<std::mutex> lock(mInsertMutex);
    // Another thread may have stored the name since the lock-free look.
    if (const Entry *entry = find(key, hash))
        return entry->view();
    const int count = mCount.load(std::memory_order_relaxed);
    if (count >= capacity)
        return QByteArrayView();
    size_t slot = hash & (slotCount - 1);
    while (mSlots[slot].load(std::memory_order_relaxed))
        slot = (slot + 1) & (slotCount - 1);
    Entry &entry = mEntries[count];
    for (qsizetype i = 0; i < name.size(); ++i)
        entry.bytes[i] = char(asciiUpper(uchar(name[i])));
    entry.size = name.size();
    mSlots[slot].store(&entry, std::memory_order_release);
    mCount.store(count + 1, std::memory_order_release);
    return entry.view();
}

QByteArray CharsetNameCache::canonicalName(QByteArrayView name)
{
    const QByteArrayView stored = entry(name);
    if (!stored.isNull())
        return stored.toByteArray();
    return name.toByteArray().toUpper();
}

QByteArrayView cachedCharsetEntry(QByteArrayView name)
{
    return processCache.entry(name);
}

QByteArrayView mergeUsedCharset(QByteArrayView current, QByteArrayView next)
{
    if (next.isEmpty())
        return current;
    if (current.isEmpty())
        return next;
    // Views of one cache entry are the common case; no need to read it.
    if ((current.data() == next.data() && current.size() == next.size()) || current == next)
        return current;
    return "UTF-8";
}

} // namespace Tarsin
