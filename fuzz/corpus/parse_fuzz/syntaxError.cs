%a = ((1 + 2) * 3 % 4) << 2 | ~5 ^ !6 && 7 || 8 ? 9 : 10;
if (%a) { while (%b--) continue; } else %c[%d, %e] *= 2;
%x = ;
