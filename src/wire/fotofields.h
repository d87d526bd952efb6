#pragma once

#include "wire/fieldtype.h"

#include <QtGlobal>

namespace wire {

// The photos of a test, declared once for client and server.

// GetFotosTeste: one row per photo, by sequence, with its thumbnail and without the image.
FieldList fotosTesteFields();
// GetFotoTeste: one photo with its full image; also the change packet of GravaFotoTeste, whose
// rows carry the image only on insert (the server measures it and makes the thumbnail).
FieldList fotoTesteFields();

// What a photo may be.
constexpr qint64 MaxBytesFoto = 20 * 1024 * 1024;
constexpr int MaxFotosTeste = 50;
constexpr int MaxLegendaFoto = 80;
// The longer side of a thumbnail, in pixels.
constexpr int LadoMiniatura = 256;

} // namespace wire
