#pragma once
// The built-in effects of this library: the exit effects beyond the three
// defaults, and the "Drop Shadow" style among the entry effects.
class EffectRegistry;

// Announces them to the catalogue; its RegisterAll then makes a prototype
// of each.
void RegisterExitEffects(EffectRegistry& registry);
