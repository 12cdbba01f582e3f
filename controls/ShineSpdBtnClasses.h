#pragma once
// Registers TShineBtnColors and TShineSpeedButton with their published properties, so that
// window definitions can hold shine buttons. Safe to call more than once.
class TClassRegistry;

void RegisterShineSpdBtnClasses(TClassRegistry& registry);
