-- The registrations sheet lists a year's ordinary and summary lines (numbering
-- family ''). In a journal fed by receptions they are few among the received
-- ones: this index holds only them, so that the sheet finds them without
-- reading the year's other lines, and the receptions' lines cost it nothing.
CREATE INDEX IX_MV_ASIENTOS_DIARIO ON MV_ASIENTOS (PERIODO) WHERE FAMILIA = '';
