-- The inflation adjustment leaves out every account that is another's
-- accumulated depreciation: that look-up searches this index, once per
-- adjustable account, instead of reading the whole chart each time.
CREATE INDEX IX_MA_CUENTAS_DEPREC_ACUMULADA ON MA_CUENTAS (CODIGO_DEPREC_ACUMULADA);
