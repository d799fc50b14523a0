#pragma once
// Announces the bounce and in-place entry effects to the effect catalogue;
// call once before EffectRegistry::RegisterAll.
class EffectRegistry;

void RegisterBounceEffects(EffectRegistry& registry);
