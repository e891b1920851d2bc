/*
 * Builds the stock steel material with its properties keyed by property code, and reads a
 * material's mass density from that map, giving 0 when the density code is absent.
 */
#include "sim/creo/Material.h"

#include "creo/Materials.h"

namespace sim {

Material Material::Steel() {
  Material m;
  m.name = u"STEEL";
  m.properties[PRO_MATPROP_MASS_DENSITY] = {7.827e-09, u"tonne/mm^3"};
  m.properties[PRO_MATPROP_YOUNG_MODULUS] = {199948.1, u"N / mm^2"};
  m.properties[PRO_MATPROP_THERMAL_EXPANSION] = {1.17e-05, u"/C"};
  m.properties[PRO_MATPROP_THERMAL_CONDUCTIVITY] = {43.27, u"mm kg /(sec^3 C)"};
  m.properties[PRO_MATPROP_SPECIFIC_HEAT] = {4.48e+08, u"mm^2/(sec^2 C)"};
  m.properties[PRO_MATPROP_POISSON_RATIO] = {0.27, u""};
  return m;
}

double Material::Density() const {
  auto it = properties.find(PRO_MATPROP_MASS_DENSITY);
  return it == properties.end() ? 0.0 : it->second.value;
}

}  // namespace sim
