// A vector picture of the effect art as the two records that carry it: the
// SWF shape of an 'xDAS' movie and the authoring document's shape record of
// an 'xDAF' resource.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shape_source.h"

class DefineShape3Tag;
class FlaShape;

// A DefineShape3 of that character id: the source's fills (RGBA colours),
// no line styles, one style change per outline that moves to its start and
// puts the inside fill on the side its edges enclose, bounds from the
// outlines' true extent.
std::unique_ptr<DefineShape3Tag> MakeSwfShape(const ShapeSource& source, std::uint16_t id);

// The same as an authoring shape: coordinates in half twips, fill matrices
// in twips, as the document's shapes are stored.
std::unique_ptr<FlaShape> MakeFlaShape(const ShapeSource& source);

// The record bytes FlaShape writes for the shape.
std::vector<std::uint8_t> SerialiseFlaShape(const FlaShape& shape);
