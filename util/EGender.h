#pragma once

enum class EGender : int { Male = 0, Female = 1 };
