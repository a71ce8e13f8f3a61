// The character entity table: the names of HTML 4.01 and a few more, each
// with the one UTF-16 code unit it stands for. The data is generated
// (entitytable.cpp, from tools/gen-entities/gen_entities.py).
#ifndef TARSIN_CHARSETS_ENTITYTABLE_P_H
#define TARSIN_CHARSETS_ENTITYTABLE_P_H

#include <QtCore/QByteArrayView>
#include <QtCore/qglobal.h>

namespace Tarsin {

struct EntityEntry {
    char name[9];       // 2 to 8 ASCII letters and digits, NUL-padded
    char16_t codePoint; // never 0
};

// Sorted by the bytes of the names; names are unique and case-sensitive.
extern const EntityEntry entityTable[];
extern const qsizetype entityTableSize;

// The entry whose name is exactly name (same bytes, same length), or null.
// Names shorter than 2 or longer than 8 bytes are never found.
const EntityEntry *lookupEntity(QByteArrayView name);

} // namespace Tarsin

#endif
