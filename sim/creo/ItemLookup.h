// From the TOOLKIT's item values to the session's objects; each answers null
// for an item that names nothing live.
#pragma once

#include "creo/Toolkit.h"
#include "sim/creo/Model.h"

namespace sim {

Feature* FeatureOf(const ProModelitem* item, Model** owner = nullptr);
Dimension* DimensionOf(const ProModelitem* item, Model** owner = nullptr);
Layer* LayerOf(const ProModelitem* item, Model** owner = nullptr);
// The parameter list a model item (a model or a feature) owns.
ParameterList* ParametersOf(const ProModelitem* owner, Model** model = nullptr);
Parameter* ParameterOf(const ProParameter* parameter, Model** model = nullptr);
// Whether the model holds an item of that type and id.
bool ItemExists(Model& model, int type, int id);
// The model an item of a model type (or a component feature's id under it)
// stands for.
Model* ModelOfItem(Model& owner, int id);

}  // namespace sim
