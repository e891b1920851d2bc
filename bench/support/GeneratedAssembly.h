// Generated assemblies for the benchmarks of assembly transfers: n
// components, each a small block part of its own, built into the current
// simulated session, either all directly in the root (flat) or three levels
// deep (the root holds sub-assemblies, each holding sub-assemblies that hold
// the parts). Every component is placed by a translation on a grid, so no
// two parts overlap.
//
//   sim::Session::Reset();
//   const bench::GeneratedAssembly assembly = bench::GenerateAssembly(1000, bench::AssemblyShape::kNested);
//   sim::Session::Get().Show(*assembly.root);
#pragma once

#include <string>
#include <vector>

namespace sim {
class Model;
}

namespace bench {

enum class AssemblyShape {
  kFlat,    // the root holds the n parts
  kNested,  // root > sub-assemblies > sub-assemblies > parts
};

struct GeneratedAssembly {
  sim::Model* root = nullptr;
  int parts = 0;              // part components (one model each)
  int subassemblies = 0;      // sub-assembly components (one model each)
  std::vector<sim::Model*> partModels;  // in the order the walk meets them
  // Every component of the tree: the parts and the sub-assemblies.
  int Components() const { return parts + subassemblies; }
};

// Builds the parts P0 ... P(n-1) (blocks 4 x 3 x 2 mm), the sub-assemblies of
// the nested shape (about the cube root of n of them on each of the two
// levels), and the root "ASM" into the current session; n >= 1.
GeneratedAssembly GenerateAssembly(int n, AssemblyShape shape);

// "flat" or "nested", for benchmark labels.
std::string ShapeName(AssemblyShape shape);

}  // namespace bench
